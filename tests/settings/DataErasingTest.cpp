#include "settings/DataErasing.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include "LanguageScope.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DataErasing, ExportNameTakesTheDayInUTC) {
    const struct {
        const char* utc;
        const char* name;
    } cases[] = {
        {"2026-03-14T12:00:00Z", "Orvalie-export-2026-03-14.json"},
        // 00:30 in Paris (UTC+1) is still the day before in UTC.
        {"2026-03-13T23:30:00Z", "Orvalie-export-2026-03-13.json"},
        {"2026-12-31T23:59:59Z", "Orvalie-export-2026-12-31.json"},
    };
    for (const auto& c : cases) {
        const double t = QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate).toSecsSinceEpoch();
        EXPECT_EQ(DataErasing::exportFileName(t), QString::fromLatin1(c.name)) << c.utc;
    }
}

TEST(DataErasing, ConfirmationWordAndScopes) {
    LanguageScope french;
    using C = DataErasing::Choice;
    EXPECT_EQ(DataErasing::confirmWord(), QStringLiteral("EFFACER"));
    const struct {
        C choice;
        const char* typed;
        bool ok;
    } cases[] = {{C::everything, "EFFACER", true}, {C::everything, "effacer", false}, {C::everything, " EFFACER", false},
                 {C::everything, "EFFACER ", false}, {C::everything, "", false}, {C::today, "", true}, {C::range, "", true}};
    for (const auto& c : cases)
        EXPECT_EQ(DataErasing::canErase(c.choice, QString::fromLatin1(c.typed)), c.ok) << c.typed;
    const QDate a(2026, 3, 2), b(2026, 3, 9);
    EXPECT_EQ(DataErasing::scope(C::today, a, b), SystemAccess::EraseScope::today());
    EXPECT_EQ(DataErasing::scope(C::everything, a, b), SystemAccess::EraseScope::everything());
    EXPECT_EQ(DataErasing::scope(C::range, b, a), std::nullopt);
    const auto one = DataErasing::scope(C::range, a, a);
    ASSERT_TRUE(one);
    EXPECT_EQ(Format::calendar().day(one->first), a);
    EXPECT_EQ(Format::calendar().day(one->last), a);
    EXPECT_EQ(DataErasing::lastDayAfterMoving(b, a), b);
    EXPECT_EQ(DataErasing::lastDayAfterMoving(a, b), b);
    EXPECT_TRUE(DataErasing::explanation(false).endsWith(QStringLiteral("C'est définitif.")));
    EXPECT_TRUE(DataErasing::explanation(true).contains(QStringLiteral("synchronisés")));
}

TEST(DataErasing, OutcomesWithAndWithoutDatabase) {
    LanguageScope french;
    TempDatabase t;
    ActivityStore store(t.db());
    const ProgramCalendar cal = Format::calendar();
    const double monday = cal.date(2026, 3, 9, 10);
    for (int day = 0; day < 3; ++day) {
        Activity a;
        a.start = cal.addDays(monday, day);
        a.end = a.start + 600;
        a.appName = QStringLiteral("Éditeur");
        store.insert(a);
    }
    using C = DataErasing::Choice;
    const QDate tuesday = cal.day(cal.addDays(monday, 1));
    EXPECT_EQ(DataErasing::erase(C::range, tuesday, tuesday, nullptr).message, QStringLiteral("Base de données indisponible."));
    const DataErasing::Outcome inverted = DataErasing::erase(C::range, tuesday, cal.day(monday), &t.db());
    EXPECT_FALSE(inverted.erased);
    EXPECT_NE(inverted.message, QStringLiteral("Données effacées."));
    EXPECT_EQ(store.activities(monday - 1, monday + 4 * 86400).size(), 3u);
    const DataErasing::Outcome one = DataErasing::erase(C::range, tuesday, tuesday, &t.db());
    EXPECT_TRUE(one.erased);
    EXPECT_EQ(one.message, QStringLiteral("Données effacées."));
    const auto left = store.activities(monday - 1, monday + 4 * 86400);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(cal.day(left[0].start), cal.day(monday));
    EXPECT_EQ(DataErasing::erase(C::everything, {}, {}, &t.db()).message, QStringLiteral("Données effacées."));
    EXPECT_TRUE(store.activities(monday - 1, monday + 4 * 86400).empty());

    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON pause "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    t.db().execute(QStringLiteral("INSERT INTO pause (start, end) VALUES (1, 2)"));
    const DataErasing::Outcome refused = DataErasing::erase(C::everything, {}, {}, &t.db());
    EXPECT_FALSE(refused.erased);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("Effacement impossible\u202f: "))) << refused.message.toStdString();
}

TEST(DataErasing, ExportWritesTheWholeFileOrNothing) {
    LanguageScope french;
    TempDatabase t;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvalie-export-2026-03-14.json"));
    EXPECT_EQ(DataErasing::exportTo(path, &t.db()), QStringLiteral("Données exportées dans Orvalie-export-2026-03-14.json."));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).object().contains(QStringLiteral("tables")));
    EXPECT_EQ(DataErasing::exportTo(path, nullptr), QStringLiteral("Base de données indisponible."));

    const QString missing = dir.filePath(QStringLiteral("absent/sous/dossier.json"));
    EXPECT_TRUE(DataErasing::exportTo(missing, &t.db()).startsWith(QStringLiteral("Export impossible\u202f: ")));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvalie-export-2026-03-14.json")});
}
