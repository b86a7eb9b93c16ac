#include "import/LegacyMigration.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

QStringList tree(const QString& root) {
    QStringList out;
    QDir dir(root);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                                   QDir::Name)) {
        out << info.fileName();
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : tree(info.filePath()))
                out << info.fileName() + QLatin1Char('/') + inner;
    }
    return out;
}

struct Scene {
    QTemporaryDir dir;
    LegacyMigration::Paths paths{dir.filePath(QStringLiteral("data/Palmeo")),
                                 dir.filePath(QStringLiteral("config/Palmeo/palmeo.conf")),
                                 dir.filePath(QStringLiteral("data/Orvalie"))};
    Settings settings{dir.filePath(QStringLiteral("config/Orvalie/orvalie.conf"))};

    void former() {
        writeFile(paths.source + QStringLiteral("/palmeo.sqlite"), "main");
        writeFile(paths.source + QStringLiteral("/palmeo.sqlite-wal"), "wal");
        writeFile(paths.source + QStringLiteral("/palmeo.sqlite-shm"), "shm");
        writeFile(paths.source + QStringLiteral("/Sauvegardes/palmeo-2025-01-01.sqlite"), "old");
    }
    bool flagged() { return settings.boolValue(QStringLiteral("migratedFromPalmeo"), false); }
};

TEST(LegacyMigration, copiesTheFolderWithRenamedSideFiles) {
    Scene s;
    s.former();
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_EQ(tree(s.paths.target),
              (QStringList{"Sauvegardes", "Sauvegardes/palmeo-2025-01-01.sqlite", "orvalie.sqlite",
                           "orvalie.sqlite-shm", "orvalie.sqlite-wal"}));
    EXPECT_EQ(readFile(s.paths.target + QStringLiteral("/orvalie.sqlite-wal")), QByteArray("wal"));
    EXPECT_EQ(tree(s.paths.source).size(), 5);  // the former folder only read
    EXPECT_TRUE(s.flagged());
    EXPECT_FALSE(LegacyMigration::takeFailure());
    for (const QString& name : tree(QFileInfo(s.paths.target).absolutePath()))
        EXPECT_FALSE(name.contains(QLatin1String("reprise"))) << name.toStdString();
}

TEST(LegacyMigration, nothingToCopyStillSetsTheFlag) {
    Scene s;
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_FALSE(QFileInfo::exists(s.paths.target));
    EXPECT_TRUE(s.flagged());
}

TEST(LegacyMigration, existingDatabaseMeansNoFolderCopyButPreferences) {
    Scene s;
    s.former();
    writeFile(s.paths.target + QStringLiteral("/orvalie.sqlite"), "mine");
    QSettings former(s.paths.sourceSettings, QSettings::IniFormat);
    former.setValue(QStringLiteral("accent"), QStringLiteral("teal"));
    former.setValue(QStringLiteral("breakEveryMinutes"), 50);
    former.sync();
    s.settings.setValue(QStringLiteral("accent"), QStringLiteral("peach"));
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_EQ(tree(s.paths.target), QStringList{"orvalie.sqlite"});
    EXPECT_EQ(readFile(s.paths.target + QStringLiteral("/orvalie.sqlite")), QByteArray("mine"));
    EXPECT_EQ(s.settings.stringValue(QStringLiteral("accent")), QStringLiteral("peach"));
    EXPECT_EQ(s.settings.intValue(QStringLiteral("breakEveryMinutes"), 0), 50);
}

TEST(LegacyMigration, clashingEntryIsSkippedOthersCopied) {
    Scene s;
    s.former();
    writeFile(s.paths.target + QStringLiteral("/Sauvegardes/x"), "mine");
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_EQ(tree(s.paths.target), (QStringList{"Sauvegardes", "Sauvegardes/x", "orvalie.sqlite",
                                                 "orvalie.sqlite-shm", "orvalie.sqlite-wal"}));
}

TEST(LegacyMigration, linksAreNotFollowed) {
    Scene s;
    s.former();
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("secret")), "x");
    ASSERT_TRUE(QFile::link(elsewhere.path(), s.paths.source + QStringLiteral("/lien")));
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_FALSE(QFileInfo::exists(s.paths.target + QStringLiteral("/lien")));
    EXPECT_TRUE(QFileInfo::exists(s.paths.target + QStringLiteral("/orvalie.sqlite")));
}

TEST(LegacyMigration, failureMidwayLeavesNothingAndRetries) {
    Scene s;
    s.former();
    // Both names become "orvalie.sqlite": the second copy fails after others were made.
    const QString clash = s.paths.source + QStringLiteral("/orvalie.sqlite");
    writeFile(clash, "clash");
    for (bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "Orvalie folder present" : "no Orvalie folder");
        if (targetExists)
            writeFile(s.paths.target + QStringLiteral("/orvalie.conf.bak"), "mine");
        const QStringList before = tree(QFileInfo(s.paths.target).absolutePath());
        LegacyMigration::runIfNeeded(s.paths, s.settings, true);
        EXPECT_EQ(tree(QFileInfo(s.paths.target).absolutePath()), before);
        EXPECT_FALSE(s.flagged());
        const auto failure = LegacyMigration::takeFailure();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title, QStringLiteral("Les données de Palmeo n'ont pas été reprises"));
        EXPECT_TRUE(failure->text.startsWith(QStringLiteral("Elles sont intactes dans ") + s.paths.source));
        EXPECT_FALSE(LegacyMigration::takeFailure());
    }
    QFile::remove(clash);
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_EQ(readFile(s.paths.target + QStringLiteral("/orvalie.sqlite")), QByteArray("main"));
    EXPECT_TRUE(s.flagged());
}

TEST(LegacyMigration, developmentIdentityAndSecondLaunchDoNothing) {
    Scene s;
    s.former();
    LegacyMigration::runIfNeeded(s.paths, s.settings, false);
    EXPECT_FALSE(QFileInfo::exists(s.paths.target));
    EXPECT_FALSE(s.settings.contains(QStringLiteral("migratedFromPalmeo")));

    s.settings.setValue(QStringLiteral("migratedFromPalmeo"), true);
    LegacyMigration::runIfNeeded(s.paths, s.settings, true);
    EXPECT_FALSE(QFileInfo::exists(s.paths.target));
}

TEST(LegacyMigration, copiedDatabaseWithItsLogIsWhole) {
    Scene s;
    QDir().mkpath(s.paths.source);
    {
        Database former(s.paths.source + QStringLiteral("/palmeo.sqlite"));
        ActivityStore store(former);
        Activity a;
        a.appName = QStringLiteral("Dans le journal");
        a.start = 1;
        a.end = 2;
        store.insert(a);
        LegacyMigration::runIfNeeded(s.paths, s.settings, true);  // while the former program still has it open
    }
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {s.paths.target + QStringLiteral("/orvalie.sqlite"),
                                        QStringLiteral("PRAGMA integrity_check; SELECT app_name FROM activity;")});
    p.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("ok\nDans le journal"));
}

}
