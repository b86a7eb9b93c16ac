#include "SidebarFixture.h"
#include "projects/SearchModel.h"
#include "LanguageScope.h"
#include "storage/Format.h"

namespace {

using SearchModel::Period;

TEST(SearchPeriods, rawValuesStartsAndOrder) {
    PinnedZone zone;
    const ProgramCalendar cal = parisCalendar();
    // Sunday 25 October 2026 is the end of summer time in Paris: the days are
    // calendar days, at the same clock time.
    const double now = cal.date(2026, 10, 30, 9, 15);
    struct Case {
        Period period;
        QString raw;
        double start;
    };
    const std::vector<Case> cases = {
        {Period::week, QStringLiteral("7 jours"), cal.date(2026, 10, 23, 9, 15)},
        {Period::month, QStringLiteral("30 jours"), cal.date(2026, 9, 30, 9, 15)},
        {Period::year, QStringLiteral("12 mois"), cal.date(2025, 10, 30, 9, 15)},
        {Period::all, QStringLiteral("Tout"), SearchModel::distantPast},
    };
    std::size_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(SearchModel::periods[i++], c.period);
        EXPECT_EQ(SearchModel::rawValue(c.period), c.raw);
        EXPECT_EQ(SearchModel::fromRaw(c.raw), c.period);
        EXPECT_EQ(SearchModel::periodStart(c.period, now, cal), c.start);
    }
    EXPECT_FALSE(SearchModel::fromRaw(QStringLiteral("7 Jours")));
    EXPECT_FALSE(SearchModel::fromRaw(QString()));
}

Classified item(std::int64_t id, const QString& app, double seconds, std::optional<QString> title,
                std::optional<QString> domain = std::nullopt, std::optional<QString> path = std::nullopt,
                std::optional<Project> project = std::nullopt) {
    Classified c;
    c.activity.id = id;
    c.activity.appName = app;
    c.activity.bundleID = QStringLiteral("id.") + app.toLower();
    c.activity.start = 1000.0 * double(100 - id);
    c.activity.end = c.activity.start + seconds;
    c.activity.title = std::move(title);
    c.activity.domain = std::move(domain);
    c.activity.path = std::move(path);
    c.project = std::move(project);
    return c;
}

TEST(SearchGroups, keysDetailsAndTheNewestItemOfEachGroup) {
    Project refonte;
    refonte.id = 7;
    refonte.name = QStringLiteral("Refonte");
    // Newest first, as the search gives them.
    const std::vector<Classified> found = {
        item(1, QStringLiteral("Firefox"), 600, QStringLiteral("Devis Karvel"), QStringLiteral("docs.example.org")),
        item(2, QStringLiteral("Code"), 900, QStringLiteral("Devis Karvel"), std::nullopt,
             QStringLiteral("/home/u/Karvel/devis.txt"), refonte),
        item(3, QStringLiteral("Firefox"), 300, std::nullopt, QStringLiteral("karvel.fr")),
        item(4, QStringLiteral("Karvel Desktop"), 120, std::nullopt),
        item(5, QStringLiteral("Terminal"), 60, QString()),  // an empty title is a title
        item(6, QStringLiteral("Terminal"), -30, QString()),  // never negative
    };
    const auto groups = SearchModel::groups(found);
    struct Row {
        QString key;
        QString detail;
        QString bundle;
        std::optional<std::int64_t> project;
        double seconds;
    };
    const std::vector<Row> expected = {
        {QStringLiteral("Devis Karvel"), QStringLiteral("Firefox · docs.example.org"), QStringLiteral("id.firefox"),
         std::nullopt, 1500},
        {QStringLiteral("karvel.fr"), QStringLiteral("Firefox · karvel.fr"), QStringLiteral("id.firefox"), std::nullopt,
         300},
        {QStringLiteral("Karvel Desktop"), QStringLiteral("Karvel Desktop"), QStringLiteral("id.karvel desktop"),
         std::nullopt, 120},
        {QString(), QStringLiteral("Terminal"), QStringLiteral("id.terminal"), std::nullopt, 60},
    };
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(groups[i].key, expected[i].key);
        EXPECT_EQ(groups[i].detail, expected[i].detail);
        EXPECT_EQ(groups[i].bundleID, expected[i].bundle);
        EXPECT_EQ(groups[i].project ? std::optional(groups[i].project->id) : std::nullopt, expected[i].project);
        EXPECT_EQ(groups[i].seconds, expected[i].seconds);
    }
    // The document's name comes from the last component of the path.
    const auto alone = SearchModel::groups({found[1]});
    EXPECT_EQ(alone.front().detail, QStringLiteral("Code · devis.txt"));
    EXPECT_EQ(alone.front().project->id, 7);
    EXPECT_TRUE(SearchModel::groups({}).empty());
}

TEST(SearchGroups, manyGroupsComeLargestFirst) {
    std::vector<Classified> found;
    for (int i = 0; i < 80; ++i)
        found.push_back(item(i, QStringLiteral("App"), 10.0 * (i + 1), QStringLiteral("T%1").arg(i)));
    const auto groups = SearchModel::groups(found);
    ASSERT_EQ(groups.size(), 80u);
    for (std::size_t i = 1; i < groups.size(); ++i)
        EXPECT_GE(groups[i - 1].seconds, groups[i].seconds);
    EXPECT_EQ(groups.front().key, QStringLiteral("T79"));
}

TEST(SearchFigures, countAndTheLimitNotice) {
    SearchModel::Figures f;
    struct Case {
        const char* language;
        std::size_t count;
        QString text;
    };
    for (const Case& c : std::vector<Case>{{"fr", 0, QStringLiteral("0 activité")},
                                           {"fr", 1, QStringLiteral("1 activité")},
                                           {"fr", 22, QStringLiteral("22 activités")},
                                           {"fr", 1999, QStringLiteral("1999 activités")},
                                           {"en", 0, QStringLiteral("0 activities")},
                                           {"en", 1, QStringLiteral("1 activity")},
                                           {"en", 22, QStringLiteral("22 activities")}}) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        f.count = c.count;
        f.limited = false;
        EXPECT_EQ(SearchModel::countText(f), c.text) << c.language << " " << c.count;
    }
    LanguageScope french(QStringLiteral("fr"));
    f.count = 2000;
    f.limited = true;
    EXPECT_EQ(SearchModel::countText(f), QStringLiteral("2000 activités les plus récentes seulement"));
}

class SearchStoreTest : public SidebarFixture {};

TEST_F(SearchStoreTest, figuresCountWholeDurationsByProject) {
    // Started before the week's span, ended inside it: found and counted whole.
    // From Wednesday the 14th at 9:00 to Thursday the 15th at 16:00; the week starts on the 15th at 15:00.
    insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9) - 8 * 86400, today(16) - 7 * 86400,
               QStringLiteral("Karvel spec")));
    const std::int64_t b = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(11), today(11, 30),
                                      QStringLiteral("Karvel maquette")));
    insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(12), today(12, 10), QStringLiteral("autre")));
    insert(idle(today(13), today(14)));
    ASSERT_TRUE(catalog.assign({b}, refonte, std::nullopt, QStringLiteral("manual")));
    const double now = clock.now();
    const auto found = ws.search(QStringLiteral(" karvel "), SearchModel::periodStart(Period::week, now,
                                                                                         Format::calendar()), now);
    ASSERT_EQ(found.size(), 2u);
    const auto f = SearchModel::figures(found, Format::calendar(), false);
    EXPECT_EQ(f.count, 2u);
    EXPECT_FALSE(f.limited);
    EXPECT_EQ(f.active, 31 * 3600 + 1800);
    EXPECT_EQ(f.billable, 1800);
    EXPECT_EQ(f.unassigned, f.active - 1800);
}

TEST_F(SearchStoreTest, likeCharactersMatchThemselves) {
    const double now = clock.now();
    const auto titles = [&](const QString& query) {
        QStringList out;
        for (const Classified& c : ws.search(query, SearchModel::distantPast, now))
            out << *c.activity.title;
        out.sort();
        return out;
    };
    insert(app(QStringLiteral("a"), QStringLiteral("Calc"), today(9), today(9, 5), QStringLiteral("Remise 100% client")));
    insert(app(QStringLiteral("a"), QStringLiteral("Calc"), today(9, 5), today(9, 10), QStringLiteral("Remise 1000 client")));
    insert(app(QStringLiteral("a"), QStringLiteral("Code"), today(9, 10), today(9, 15), QStringLiteral("version_v2\\final")));
    insert(app(QStringLiteral("a"), QStringLiteral("Code"), today(9, 15), today(9, 20), QStringLiteral("versionXv2 final")));
    insert(app(QStringLiteral("a"), QStringLiteral("Code"), today(9, 20), today(9, 25), QStringLiteral("eXv notes")));
    insert(app(QStringLiteral("a"), QStringLiteral("Code"), today(9, 25), today(9, 30), QStringLiteral("Éditeur")));
    struct Case {
        QString query;
        QStringList titles;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("100%"), {QStringLiteral("Remise 100% client")}},
        {QStringLiteral("_v2\\"), {QStringLiteral("version_v2\\final")}},
        {QStringLiteral("e_v"), {}},
        {QStringLiteral("REMISE"), {QStringLiteral("Remise 100% client"), QStringLiteral("Remise 1000 client")}},
        {QStringLiteral("éditeur"), {}},  // accents are not folded, nor their case
        {QStringLiteral("Éditeur"), {QStringLiteral("Éditeur")}},
        {QStringLiteral(" \t "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(titles(c.query), c.titles);
    }
}

TEST_F(SearchStoreTest, bulkAssignmentClearsTheCategoryAndKeepsNotes) {
    const std::int64_t a = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10),
                                      QStringLiteral("Karvel")));
    const std::int64_t b = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(10), today(11),
                                      QStringLiteral("Karvel 2")));
    const std::int64_t category = catalog.categories().front().id;
    ASSERT_TRUE(catalog.assign({a}, lostec, category, QStringLiteral("manual")));
    ASSERT_TRUE(catalog.setNote({a}, QStringLiteral("appel")));
    int changes = 0;
    QObject::connect(&catalog, &Catalog::changed, [&] { ++changes; });
    const auto found = ws.search(QStringLiteral("karvel"), SearchModel::distantPast, clock.now());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(SearchModel::assignAll(catalog, found, refonte));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id = %1 AND category_id IS NULL "
                                   "AND source = 'manual'").arg(refonte)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE activity_id = %1 AND note = 'appel'").arg(a)), 1);
    const auto again = ws.search(QStringLiteral("karvel"), SearchModel::distantPast, clock.now());
    const auto f = SearchModel::figures(again, Format::calendar(), false);
    EXPECT_EQ(f.unassigned, 0);
    EXPECT_EQ(f.billable, f.active);
    (void)b;
}

TEST_F(SearchStoreTest, aRefusedBulkAssignmentLeavesEverythingAndRaisesTheAlert) {
    const std::int64_t a = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10),
                                      QStringLiteral("Karvel")));
    insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(10), today(11), QStringLiteral("Karvel 2")));
    ASSERT_TRUE(catalog.assign({a}, lostec, std::nullopt, QStringLiteral("manual")));
    const auto found = ws.search(QStringLiteral("karvel"), SearchModel::distantPast, clock.now());
    const QString before = snapshot();
    // The second row's insert is refused: the first row's update must go too.
    t.db().run(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment "
                              "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    int changes = 0;
    QObject::connect(&catalog, &Catalog::changed, [&] { ++changes; });
    EXPECT_FALSE(SearchModel::assignAll(catalog, found, refonte));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(catalog.writeError());
    EXPECT_TRUE(catalog.writeError()->contains(QStringLiteral("disque plein")));
}

TEST_F(SearchStoreTest, withoutDatabaseNothingIsWrittenNorPublished) {
    Catalog bare(nullptr);
    int changes = 0;
    QObject::connect(&bare, &Catalog::changed, [&] { ++changes; });
    Classified c;
    c.activity.id = 1;
    EXPECT_FALSE(SearchModel::assignAll(bare, {c}, refonte));
    EXPECT_FALSE(SearchModel::createRule(bare, QStringLiteral("karvel"), refonte));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(bare.writeError());
}

TEST_F(SearchStoreTest, ruleCreationSavesATitleRuleEachTime) {
    const std::size_t before = catalog.rules().size();
    EXPECT_TRUE(SearchModel::createRule(catalog, QStringLiteral("  Karvel Maquette\t"), refonte));
    EXPECT_TRUE(SearchModel::createRule(catalog, QStringLiteral("  Karvel Maquette\t"), refonte));
    ASSERT_EQ(catalog.rules().size(), before + 2);
    for (std::size_t i = before; i < catalog.rules().size(); ++i) {
        const Rule& r = catalog.rules()[i];
        EXPECT_EQ(r.field, Rule::Field::title);
        EXPECT_EQ(r.pattern, QStringLiteral("karvel maquette"));
        EXPECT_EQ(r.projectID, refonte);
        EXPECT_FALSE(r.categoryID);
        EXPECT_FALSE(r.op);
    }
    // The new rule classifies time already recorded.
    insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10), QStringLiteral("KARVEL MAQUETTE v3")));
    const auto items = ws.day(today(12));
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items.front().project);
    EXPECT_EQ(items.front().project->id, refonte);
}

TEST(SearchEntries, projectEntriesNameTheirClient) {
    // The store's lists as given (a client id naming no client comes from
    // another machine's data, the database itself refuses one).
    ProjectStore store(nullptr);
    Client karvel;
    karvel.id = 1;
    karvel.name = QStringLiteral("Atelier Karvel");
    store.setClients({karvel});
    const auto make = [](std::int64_t id, const char* name, std::optional<std::int64_t> client, bool archived) {
        Project p;
        p.id = id;
        p.name = QString::fromUtf8(name);
        p.clientID = client;
        p.archived = archived;
        return p;
    };
    store.setProjects({make(1, "Ancien", 1, true), make(2, "Lostec", std::nullopt, false),
                       make(3, "Orphelin", 9, false), make(4, "Refonte", 1, false)});
    QStringList titles;
    for (const auto& e : SearchModel::projectEntries(store))
        titles << e.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Lostec"), QStringLiteral("Orphelin"),
                                   QStringLiteral("Atelier Karvel › Refonte")}));
}

}

// The "only the most recent" notice says that results were cut: exactly 2 000
// matches are all counted and need no notice; one more is cut and gets it, on
// the main thread and through the worker's read alike.
TEST_F(SearchStoreTest, theLimitNoticeOnlyWhenResultsWereCut) {
    LanguageScope french(QStringLiteral("fr"));
    const auto fill = [&](int n, int from) {
        t.db().transaction([&] {
            for (int i = from; i < from + n; ++i)
                insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(0) + i, today(0) + i + 1,
                           QStringLiteral("Karvel %1").arg(i)));
        });
    };
    const double now = clock.now();
    fill(Workspace::searchLimit, 0);
    for (int more : {0, 1}) {
        SCOPED_TRACE(more);
        if (more)
            fill(1, Workspace::searchLimit);
        bool cut = !more;
        const auto found = ws.search(QStringLiteral("karvel"), SearchModel::distantPast, now, &cut);
        ASSERT_EQ(found.size(), std::size_t(Workspace::searchLimit));
        EXPECT_EQ(cut, bool(more));
        const auto f = SearchModel::figures(found, Format::calendar(), cut);
        EXPECT_EQ(SearchModel::countText(f), more ? QStringLiteral("2000 activités les plus récentes seulement")
                                                  : QStringLiteral("2000 activités"));
        // The newest are the ones kept.
        EXPECT_EQ(found.front().activity.title, QStringLiteral("Karvel %1").arg(Workspace::searchLimit - 1 + more));

        const auto read = ws.searchRead(QStringLiteral("karvel"), SearchModel::distantPast, now);
        ASSERT_TRUE(read);
        Database reader(read->path, Database::ReadOnly{});
        bool workerCut = !more;
        EXPECT_EQ(read->items(reader, &workerCut).size(), std::size_t(Workspace::searchLimit));
        EXPECT_EQ(workerCut, bool(more));
    }
}
