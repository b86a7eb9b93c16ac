#include "platform/AppIdentity.h"
#include "platform/linux/XdgAutostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class AutostartFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", previous);
        AppIdentity::overrideRunning({});
    }
    QTemporaryDir dir;
    QByteArray previous;
};
}

TEST_F(AutostartFolder, WritesAndRemovesTheEntry) {
    XdgAutostart login(QStringLiteral("/opt/Orvalie/bin/orvalie"));
    EXPECT_EQ(login.filePath(), dir.path() + QStringLiteral("/autostart/orvalie.desktop"));
    EXPECT_FALSE(login.opensAtLogin());

    EXPECT_EQ(login.setOpensAtLogin(true), std::nullopt);  // the autostart folder is created
    EXPECT_TRUE(login.opensAtLogin());
    QFile file(login.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/Orvalie/bin/orvalie\n")));
    file.close();

    EXPECT_EQ(login.setOpensAtLogin(true), std::nullopt);  // again: the same file
    EXPECT_EQ(login.setOpensAtLogin(false), std::nullopt);
    EXPECT_FALSE(login.opensAtLogin());
    EXPECT_EQ(login.setOpensAtLogin(false), std::nullopt);  // already off
}

TEST_F(AutostartFolder, AnEntrySwitchedOffByTheDesktopDoesNotOpen) {
    XdgAutostart login(QStringLiteral("/usr/bin/orvalie"));
    ASSERT_EQ(login.setOpensAtLogin(true), std::nullopt);
    QFile file(login.filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("X-GNOME-Autostart-enabled=false\n");
    file.close();
    EXPECT_FALSE(login.opensAtLogin());
    ASSERT_EQ(login.setOpensAtLogin(true), std::nullopt);  // switching it on again rewrites the entry
    EXPECT_TRUE(login.opensAtLogin());
}

TEST_F(AutostartFolder, ARefusalComesBackAsAMessage) {
    // A file where the folder should be: nothing can be written there.
    QFile blocker(dir.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostart login(QStringLiteral("/usr/bin/orvalie"));
    const auto message = login.setOpensAtLogin(true);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("Le système a refusé : "))) << qPrintable(*message);
    EXPECT_FALSE(login.opensAtLogin());
}

TEST(AutostartExec, PathsAreQuotedForTheDesktopEntryFormat) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/orvalie", "/usr/bin/orvalie"},
        {"/home/a b/orvalie", "\"/home/a b/orvalie\""},
        {"/home/$HOME/o", "\"/home/\\\\$HOME/o\""},
        {"/x/100%/o", "/x/100%%/o"},
        {"/x/a\"b", "\"/x/a\\\\\"b\""},
        {"/x/a;rm -rf ~", "\"/x/a;rm -rf ~\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XdgAutostart::quoteExec(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}
