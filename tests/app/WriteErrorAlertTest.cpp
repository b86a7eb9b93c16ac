// The window's alert after an assignment applied in slices (each slice its own
// transaction) that a failing write stopped: it tells what stayed written.
#include "app/RootView.h"
#include "app/ui/WriteErrorAlert.h"
#include "classification/Catalog.h"
#include "automation/MCPTools.h"

#include "LanguageScope.h"
#include "TempDatabase.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// `count` activities and the project Karvel; returns the activities' ids in order.
std::vector<std::int64_t> history(Database& db, int count) {
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                          "INSERT INTO activity (start, end, app_name, title, kind)\n"
                          "SELECT 1733040000 + i * 300, 1733040000 + i * 300 + 290, 'Editor', 'notes', 'app' FROM n"),
           {count});
    db.run(QStringLiteral("INSERT INTO project (name, color) VALUES ('Karvel', 'peach')"));
    return db.query(QStringLiteral("SELECT id FROM activity ORDER BY id"), {}, [](const Row& r) { return r.int64(0); });
}

}

// The write of one activity of the assignment fails as on a full disk: the
// slices before the failing one stay written, and the alert says how many of
// how many, and that the others were not changed, as the agent endpoint's
// answer does. When the first slice fails, nothing was changed and it says so.
TEST(WriteErrorAlertTest, anAssignmentCutMidwaySaysWhatWasKept) {
    LanguageScope french(QStringLiteral("fr"));
    const int count = int(3 * Catalog::sliceIds);
    struct Case {
        const char* name;
        std::size_t failingAt;  // position of the activity whose write fails
        bool kept;
    };
    for (const Case& c : {Case{"after the first slice", Catalog::sliceIds + 100, true},
                          Case{"in the first slice", 100, false}}) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        const std::vector<std::int64_t> ids = history(t.db(), count);
        const std::int64_t karvel =
            t.db().query(QStringLiteral("SELECT id FROM project"), {}, [](const Row& r) { return r.int64(0); }).at(0);
        t.db().execute(QStringLiteral("CREATE TEMP TRIGGER full BEFORE INSERT ON assignment WHEN NEW.activity_id = %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                           .arg(ids.at(c.failingAt)));
        Catalog catalog(&t.db());
        WriteErrorAlert alert(nullptr, {RootView::alertSource(&catalog)});
        std::optional<Catalog::Sliced> done;
        catalog.assignInSlices(ids, karvel, std::nullopt, QStringLiteral("manual"),
                               [&](const Catalog::Sliced& s) { done = s; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 60000));
        ASSERT_TRUE(done->error);
        const std::size_t written = std::size_t(t.db().query(QStringLiteral("SELECT COUNT(*) FROM assignment"), {},
                                                             [](const Row& r) { return r.int64(0); }).at(0));
        EXPECT_EQ(written, done->written) << "the endpoint's figure";
        ASSERT_EQ(alert.message().value_or(QString()).toStdString(), "database or disk is full");
        const QString text = WriteErrorAlert::informativeText(*alert.message(), alert.kept());
        if (c.kept) {
            ASSERT_GT(written, 0u);
            ASSERT_LE(written, c.failingAt);
            EXPECT_EQ(WriteErrorAlert::title(alert.kept()).toStdString(),
                      "La modification n'a été enregistrée qu'en partie");
            EXPECT_EQ(text.toStdString(),
                      QStringLiteral("Affectation interrompue\u202f: %1 activités sur %2 modifiées\u202f; les %3 "
                                     "autres n'ont pas été modifiées. Réessayez\u202f; si le problème continue, "
                                     "redémarrez Orvalie. Détail\u202f: database or disk is full")
                          .arg(written)
                          .arg(count)
                          .arg(std::size_t(count) - written)
                          .toStdString());
            // The endpoint's own words for the same write.
            EXPECT_TRUE(text.startsWith(MCPTools::interruptedText(written, std::size_t(count)).chopped(1)));
        } else {
            EXPECT_EQ(written, 0u);
            EXPECT_EQ(WriteErrorAlert::title(alert.kept()).toStdString(),
                      "La modification n'a pas pu être enregistrée");
            EXPECT_TRUE(text.startsWith(QStringLiteral("Rien n'a été modifié."))) << text.toStdString();
        }
        // A later failure of another write keeps nothing of this one's figures.
        catalog.setWriteError(QStringLiteral("base verrouillée"));
        EXPECT_FALSE(alert.kept());
    }
}

// Singular and plural, and the English table.
TEST(WriteErrorAlertTest, whatWasKeptInEitherNumberAndLanguage) {
    struct Case {
        const char* language;
        std::size_t written, total;
        const char* text;
    };
    for (const Case& c : {
             Case{"fr", 1, 3,
                  "Affectation interrompue\u202f: 1 activité sur 3 modifiée\u202f; les 2 autres n'ont pas été "
                  "modifiées. Réessayez\u202f; si le problème continue, redémarrez Orvalie. Détail\u202f: x"},
             Case{"fr", 2, 3,
                  "Affectation interrompue\u202f: 2 activités sur 3 modifiées\u202f; l'autre n'a pas été modifiée. "
                  "Réessayez\u202f; si le problème continue, redémarrez Orvalie. Détail\u202f: x"},
             Case{"en", 2, 3,
                  "Assignment interrupted: 2 of 3 activities changed; the other one was not changed. Try again; if "
                  "the problem persists, restart Orvalie. Detail: x"},
         }) {
        LanguageScope language{QString::fromLatin1(c.language)};
        L10n::installTranslator();
        EXPECT_EQ(WriteErrorAlert::informativeText(QStringLiteral("x"), WriteErrorAlert::Kept{c.written, c.total})
                      .toStdString(),
                  c.text)
            << c.language << " " << c.written;
    }
}
