#include "platform/linux/LinuxRelauncher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        usleep(300 * 1000);
        _exit(0);
    }
    const double waited = waitSeconds(child, 5.0);
    EXPECT_GE(waited, 0.2);
    EXPECT_LT(waited, 4.0);  // an ended process is not waited for, even before it is reaped
    waitpid(child, nullptr, 0);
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
