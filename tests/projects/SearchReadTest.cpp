#include "SidebarFixture.h"
#include "projects/SearchModel.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"

#include <atomic>

namespace {

class SearchReadTest : public SidebarFixture {
protected:
    // The worker's answer, read through its own read-only connection.
    std::vector<Classified> worker(const QString& query, double from, double to) {
        const auto read = ws.searchRead(query, from, to);
        if (!read)
            return {};
        Database reader(read->path, Database::ReadOnly{});
        return read->items(reader);
    }
    static QStringList ids(const std::vector<Classified>& found) {
        QStringList out;
        for (const Classified& c : found)
            out << QStringLiteral("%1:%2").arg(c.activity.id).arg(c.project ? c.project->id : 0);
        return out;
    }
};

// The search read on a worker answers exactly what the page searched before:
// same rows, same order, same projects, with or without the trigram index,
// for LIKE's own characters, short words and the limit.
TEST_F(SearchReadTest, answersAsTheSearchHere) {
    t.db().transaction([&] {
        const QStringList titles{QStringLiteral("Remise 100% client"), QStringLiteral("version_v2\\final"),
                                 QStringLiteral("versionXv2 final"), QStringLiteral("eXv notes"),
                                 QStringLiteral("Zanzibar Karvel"), QStringLiteral("Éditeur za")};
        for (int i = 0; i < 3000; ++i)
            insert(app(QStringLiteral("a"), i % 3 ? QStringLiteral("Code") : QStringLiteral("Calc"),
                       today(0) - 400 * 86400 + i * 3600, today(0) - 400 * 86400 + i * 3600 + 600,
                       titles[i % titles.size()] + QStringLiteral(" %1").arg(i % 7)));
        insert(idle(today(9), today(10)));
    });
    ASSERT_TRUE(catalog.assign({5, 11}, refonte, std::nullopt, QStringLiteral("manual")));
    const double now = clock.now();
    const std::vector<QString> queries{QStringLiteral("100%"),   QStringLiteral("_v2\\"), QStringLiteral("e_v"),
                                       QStringLiteral("za"),     QStringLiteral("ZA"),    QStringLiteral("karvel"),
                                       QStringLiteral("Code"),   QStringLiteral("é"),     QStringLiteral(" 6 "),
                                       QStringLiteral("absent")};
    for (const bool indexed : {false, true}) {
        if (indexed)
            while (!store.fillSearchIndex(1000)) {
            }
        for (const QString& q : queries) {
            for (const SearchModel::Period p : SearchModel::periods) {
                SCOPED_TRACE((q + QStringLiteral(" ") + SearchModel::rawValue(p)).toStdString());
                const double from = SearchModel::periodStart(p, now, Format::calendar());
                const auto here = ws.search(q, from, now);
                EXPECT_EQ(ids(worker(q, from, now)), ids(here));
            }
        }
    }
    // "Code" fills the limit: the newest 2000 in both.
    EXPECT_EQ(worker(QStringLiteral("Code"), SearchModel::distantPast, now).size(), std::size_t(Workspace::searchLimit));
    // The reader uses the index the program's connection filled.
    Database reader(t.path(), Database::ReadOnly{});
    ActivityStore readerStore(reader);
    readerStore.refresh();
    EXPECT_TRUE(readerStore.searchIndexed());
}

TEST_F(SearchReadTest, nothingToReadElsewhereForABlankQueryOrWithoutAFile) {
    EXPECT_FALSE(ws.searchRead(QStringLiteral(" \t "), 0, clock.now()));
    EXPECT_TRUE(ws.searchRead(QStringLiteral("karvel"), 0, clock.now()));
    ws.setDemo(std::vector<Activity>{});
    EXPECT_FALSE(ws.searchRead(QStringLiteral("karvel"), 0, clock.now()));
    Workspace bare(nullptr, catalog, projects);
    EXPECT_FALSE(bare.searchRead(QStringLiteral("karvel"), 0, clock.now()));
}

// A reader told to stop fails its statement instead of finishing it; without
// the flag set it reads as usual.
TEST_F(SearchReadTest, aStoppedReaderFailsItsStatement) {
    t.db().transaction([&] {
        for (int i = 0; i < 3000; ++i)
            insert(app(QStringLiteral("a"), QStringLiteral("Code"), today(0) - i * 60, today(0) - i * 60 + 30,
                       QStringLiteral("page %1").arg(i)));
    });
    const auto read = ws.searchRead(QStringLiteral("qz"), SearchModel::distantPast, clock.now());
    ASSERT_TRUE(read);
    std::atomic<bool> stop{false};
    Database reader(read->path, Database::ReadOnly{});
    reader.stopWhen(&stop);
    EXPECT_TRUE(read->items(reader).empty());
    stop = true;
    EXPECT_THROW(read->items(reader), DatabaseError);
    reader.stopWhen(nullptr);
    EXPECT_NO_THROW(read->items(reader));
}

}
