// Today's backup is copied on a worker: the launch ends and the program records
// while the copy is held midway, and a quit during the copy leaves nothing that
// counts as a backup.
#include "FileWrites.h"
#include "app/AppController.h"
#include "import/Backups.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class NoAlerts final : public AppAlerts {
public:
    int show(Style, const QString&, const QString&, const QStringList&) override { return 0; }
    void openUrl(const QString&) override {}
};

Activity named(const QString& name) {
    Activity a;
    a.appName = name;
    a.start = Clock::shared().now();
    a.end = a.start + 1;
    return a;
}

// Lets the held copy go on, also when a check failed before its release.
struct ReleaseAtEnd {
    FileWrites& writes;
    ~ReleaseAtEnd() { writes.release(); }
};

class BackupAtLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        previousDb = qgetenv("ORVALIE_DB");
        qputenv("ORVALIE_DB", database().toUtf8());
        writes.hold(".partial");
    }
    void TearDown() override { qputenv("ORVALIE_DB", previousDb); }

    QString database() const { return folder.filePath(QStringLiteral("orvalie.sqlite")); }
    QString backups() const { return Backups::folderFor(database()); }
    QStringList backupFolder() const {
        return QDir(backups()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    FileWrites writes;  // before the program's connection, gone after it
    QTemporaryDir folder;
    TemporarySettings settings;
    QByteArray previousDb;
};

TEST_F(BackupAtLaunch, theLaunchEndsAndRecordingGoesOnWhileTheCopyRuns) {
    AppController controller(false, std::make_unique<NoAlerts>());
    const ReleaseAtEnd release{writes};
    controller.createStores();
    ASSERT_TRUE(controller.activityStore());
    controller.activityStore()->insert(named(QStringLiteral("Avant la copie")));
    controller.launch();
    ASSERT_EQ(writes.heldOnCaller(), 0) << "the launch wrote the copy itself";
    ASSERT_TRUE(writes.waitHeld(120000));

    // The copy waits midway: the event loop turns, a row is recorded, and
    // nothing that a restore could take is in the folder.
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(turned);
    EXPECT_NO_THROW(controller.activityStore()->insert(named(QStringLiteral("Pendant la copie"))));
    EXPECT_TRUE(Backups::list(backups()).empty());
    const QStringList partial = backupFolder().filter(QRegularExpression(QStringLiteral("\\.partial$")));
    ASSERT_EQ(partial.size(), 1) << qPrintable(backupFolder().join(QLatin1Char(' ')));
    EXPECT_THROW(Backups::requestRestore(backups() + QLatin1Char('/') + partial.front(), database()),
                 Backups::FileError);

    writes.release();
    QTest::qWaitFor([&] { return !Backups::list(backups()).empty(); }, 120000);
    const auto items = Backups::list(backups());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(backupFolder() == QStringList{QFileInfo(items.front().path).fileName()})
        << qPrintable(backupFolder().join(QLatin1Char(' ')));
    Database copy(items.front().path, Database::ReadOnly{});
    EXPECT_FALSE(copy.damage());
    EXPECT_EQ(copy.query(QStringLiteral("SELECT app_name FROM activity"), {}, [](const Row& r) { return r.text(0, {}); }),
              std::vector<QString>{QStringLiteral("Avant la copie")});
}

TEST_F(BackupAtLaunch, aQuitDuringTheCopyLeavesNoBackupBehind) {
    {
        AppController controller(false, std::make_unique<NoAlerts>());
        const ReleaseAtEnd release{writes};
        controller.createStores();
        controller.launch();
        ASSERT_EQ(writes.heldOnCaller(), 0) << "the launch wrote the copy itself";
        ASSERT_TRUE(writes.waitHeld(120000));
        // Asked inside the application's loop, as the program does: a quit outside
        // it would end every later event loop of this process at once.
        QTimer::singleShot(0, [&] { controller.requestQuit(); });
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        guard.start(60000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        // The copy goes on from here, then the end of the program waits for it.
    }
    EXPECT_TRUE(Backups::list(backups()).empty());
    EXPECT_TRUE(backupFolder().isEmpty()) << qPrintable(backupFolder().join(QLatin1Char(' ')));
}

}  // namespace
