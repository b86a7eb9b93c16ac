#include "platform/linux/LinuxRelauncher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {
double waitSeconds(qint64 pid, double limit) {
    qputenv(LinuxRelauncher::predecessorVariable, QByteArray::number(pid));
    QElapsedTimer t;
    t.start();
    LinuxRelauncher::waitForPredecessor(limit);
    EXPECT_FALSE(qEnvironmentVariableIsSet(LinuxRelauncher::predecessorVariable));  // not passed on again
    return t.elapsed() / 1000.0;
}
}

TEST(Relaunch, TheNewCopyWaitsForTheOldOneToEnd) {
    // The old copy ends when the test lets it (its pipe closed), not after a set
    // time, so a loaded machine changes nothing.
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(release[1]);
        char c;
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(release[0]);
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        QThread::msleep(300);
        released = true;
        close(release[1]);
    });
    const double limit = 120.0;
    const double waited = waitSeconds(child, limit);
    EXPECT_TRUE(released) << "returned while the old copy was still running";
    // An ended process is not waited for, even before it is reaped.
    EXPECT_LT(waited, limit);
    releaser.join();
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), child) << "the old copy had not ended";
}

TEST(Relaunch, AProcessThatDoesNotEndIsWaitedForOnlyUpToTheLimit) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pause();
        _exit(0);
    }
    const double waited = waitSeconds(child, 0.3);
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 2.0);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(Relaunch, NothingToWaitForWithoutAPredecessor) {
    qunsetenv(LinuxRelauncher::predecessorVariable);
    QElapsedTimer t;
    t.start();
    LinuxRelauncher::waitForPredecessor(5.0);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_LT(waitSeconds(999999999, 5.0), 1.0);
}
