// One running copy per identity and database, decided by a lock the kernel
// releases with the process, never by a time-out; and a private folder for it.
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RuntimeFolder {
public:
    RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8()); }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous_); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST(SingleInstanceLock, theHolderIsTheOnlyRunningCopyUntilItEnds) {
    RuntimeFolder runtime;
    const QString db = runtime.filePath("db.sqlite");
    auto first = std::make_unique<SingleInstance>("orvalie-test", db);
    ASSERT_EQ(first->claim({}, 0), SingleInstance::Claim::first);
    EXPECT_TRUE(first->holdsLock());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first->lockPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The holder does not answer (stopped, or busy for longer than the patience):
    // the later launch gives up instead of taking over.
    SingleInstance second("orvalie-test", db);
    EXPECT_EQ(second.claim({}, 300), SingleInstance::Claim::unanswered);
    EXPECT_FALSE(second.holdsLock());

    // Another database is another program.
    SingleInstance other("orvalie-test", runtime.filePath("other.sqlite"));
    EXPECT_EQ(other.claim({}, 0), SingleInstance::Claim::first);

    // The holder ended: the lock is free at once, whatever was left on disk.
    ASSERT_TRUE(first->listen());
    const QString socket = first->socketPath();
    first.reset();
    QFile(socket).open(QIODevice::WriteOnly);  // a leftover in the socket's place
    SingleInstance third("orvalie-test", db);
    EXPECT_EQ(third.claim({}, 0), SingleInstance::Claim::first);
    EXPECT_TRUE(third.listen());  // the leftover is replaced by the lock holder
}

TEST(SingleInstanceLock, aLaterLaunchWaitsForAHolderThatIsStillStarting) {
    RuntimeFolder runtime;
    const QString db = runtime.filePath("db.sqlite");
    SingleInstance first("orvalie-test", db);
    ASSERT_EQ(first.claim({}, 0), SingleInstance::Claim::first);
    int shown = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });

    SingleInstance::Claim claimed = SingleInstance::Claim::first;
    QThread* later = QThread::create([&] {
        SingleInstance second("orvalie-test", db);
        claimed = second.claim({}, 20000);
    });
    QEventLoop loop;
    QObject::connect(later, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    later->start();
    // The holder listens only once it is ready; the later launch keeps trying until then.
    QTimer::singleShot(800, [&] { first.listen(); });
    loop.exec();
    later->wait();
    delete later;
    QCoreApplication::processEvents();
    EXPECT_EQ(claimed, SingleInstance::Claim::handedOver);
    EXPECT_EQ(shown, 1);
}

TEST(SingleInstanceLock, theFallbackFolderMustBePrivate) {
    QTemporaryDir tmp;
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool accepted;
    };
    const Case cases[] = {
        {"missing: made 0700", [](const QString&) {}, true},
        {"own 0700", [](const QString& p) { ::mkdir(QFile::encodeName(p).constData(), 0700); }, true},
        {"open to others",
         [](const QString& p) {
             ::mkdir(QFile::encodeName(p).constData(), 0700);
             ::chmod(QFile::encodeName(p).constData(), 0777);
         },
         false},
        {"group readable",
         [](const QString& p) {
             ::mkdir(QFile::encodeName(p).constData(), 0700);
             ::chmod(QFile::encodeName(p).constData(), 0750);
         },
         false},
        {"a file", [](const QString& p) { QFile(p).open(QIODevice::WriteOnly); }, false},
        {"a link to a private folder",
         [&tmp](const QString& p) {
             const QString target = tmp.filePath("target");
             ::mkdir(QFile::encodeName(target).constData(), 0700);
             ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData());
         },
         false},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = tmp.filePath(QStringLiteral("orvalie-%1").arg(++i));
        c.make(path);
        const auto problem = SingleInstance::checkPrivateFolder(path);
        EXPECT_EQ(!problem.has_value(), c.accepted) << c.name << " " << problem.value_or(QString()).toStdString();
    }
    if (::geteuid() == 0) {
        const QString path = tmp.filePath(QStringLiteral("orvalie-other"));
        ::mkdir(QFile::encodeName(path).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_TRUE(SingleInstance::checkPrivateFolder(path).has_value()) << "another user's folder";
    }
}

TEST(SingleInstanceLock, withoutARuntimeFolderAnUnsafeFallbackIsRefused) {
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray previousTmp = qgetenv("TMPDIR");
    QTemporaryDir tmp;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const QString fallback = QDir(tmp.path()).filePath(QStringLiteral("orvalie-%1").arg(::getuid()));
    ::mkdir(QFile::encodeName(fallback).constData(), 0777);
    ::chmod(QFile::encodeName(fallback).constData(), 0777);  // made by someone else's hand
    {
        SingleInstance refused("orvalie-test", tmp.filePath("db.sqlite"));
        EXPECT_EQ(refused.claim({}, 0), SingleInstance::Claim::unsafe);
        EXPECT_FALSE(refused.problem().isEmpty());
        EXPECT_FALSE(refused.listen());
    }
    ::chmod(QFile::encodeName(fallback).constData(), 0700);
    {
        SingleInstance accepted("orvalie-test", tmp.filePath("db.sqlite"));
        EXPECT_EQ(accepted.claim({}, 0), SingleInstance::Claim::first);
        EXPECT_TRUE(accepted.socketPath().startsWith(fallback));
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    if (previousTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTmp);
}

}  // namespace
