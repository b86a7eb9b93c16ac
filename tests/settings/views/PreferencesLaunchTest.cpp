#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One launch of the cards and the recorder over the preferences of `home`;
// gives what its "report" steps printed.
QString launch(const QTemporaryDir& home, const QStringList& steps) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PREFERENCES_LAUNCH), steps);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The never-track lists and the working days as the next launch finds them:
// a one-entry list keeps its entry, an empty list stays empty, and the card and
// the recorder agree.
TEST(PreferencesLaunch, NeverTrackListsAndWorkDaysSurviveARestart) {
    QTemporaryDir home;
    launch(home, {QStringLiteral("add-app"), QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("hours-on"),
                  QStringLiteral("clear-days")});
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("Orvalie"))).entryList({QStringLiteral("*.ini")}).isEmpty());

    EXPECT_EQ(launch(home, {QStringLiteral("report")}).toStdString(),
              "apps org.keepassxc.KeePassXC\n"
              "chips org.keepassxc.KeePassXC\n"
              "words \n"
              "days \n"
              "recorder excludes org.keepassxc.KeePassXC yes\n"
              "recorder records monday no\n");

    // The next addition keeps the first entry; one day chosen is one day kept.
    launch(home, {QStringLiteral("add-app"), QStringLiteral("firefox-esr"), QStringLiteral("add-word"),
                  QStringLiteral("Médical"), QStringLiteral("day"), QStringLiteral("2")});
    EXPECT_EQ(launch(home, {QStringLiteral("report")}).toStdString(),
              "apps org.keepassxc.KeePassXC,firefox-esr\n"
              "chips org.keepassxc.KeePassXC,firefox-esr\n"
              "words Médical\n"
              "days 2\n"
              "recorder excludes org.keepassxc.KeePassXC yes\n"
              "recorder excludes firefox-esr yes\n"
              "recorder records monday yes\n");
}

}
