#include "DesktopTestSupport.h"
#include "platform/AppIdentity.h"
#include "platform/linux/AppResolver.h"
#include "platform/linux/KnownApps.h"
#include "platform/linux/LinuxAppLocator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Two data folders, the user's first, as XDG_DATA_HOME and XDG_DATA_DIRS give them.
class DesktopTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        user = dir.filePath(QStringLiteral("home"));
        system = dir.filePath(QStringLiteral("usr"));
        proc = dir.filePath(QStringLiteral("proc"));
        writeFixture(system + "/applications/org.gnome.Terminal.desktop",
              "[Desktop Entry]\nType=Application\nName=Terminal\nName[fr]=Terminal GNOME\nExec=gnome-terminal\n"
              "StartupWMClass=Gnome-terminal\nIcon=org.gnome.Terminal\n");
        writeFixture(system + "/applications/google-chrome.desktop",
              "[Desktop Entry]\nVersion=1.0\nName=Google Chrome\nType=Application\nIcon=google-chrome\n"
              "[Desktop Action new-window]\nName=Nouvelle fenêtre\n");
        writeFixture(system + "/applications/editor.desktop",
              "# comment\n[Desktop Entry]\nType=Application\nName=Éditeur\\sde texte\nIcon=/nowhere/editor.png\n");
        writeFixture(system + "/applications/kde/org.kde.kate.desktop",
              "[Desktop Entry]\nType=Application\nName=Kate\n");
        writeFixture(system + "/applications/removed.desktop", "[Desktop Entry]\nType=Application\nName=Old\n");
        writeFixture(system + "/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n");
        // The user's copy hides the system's; Hidden=true removes the application.
        writeFixture(user + "/applications/editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Mon éditeur\nStartupWMClass=MyEditor\n");
        writeFixture(user + "/applications/removed.desktop", "[Desktop Entry]\nType=Application\nName=Old\nHidden=true\n");
        writeFixture(system + "/icons/hicolor/48x48/apps/google-chrome.png", "png");
        writeFixture(system + "/icons/hicolor/scalable/apps/org.gnome.Terminal.svg", "<svg/>");
    }

    DesktopEntries scan() const { return DesktopEntries::scan({user, system}, QLocale(QStringLiteral("fr_FR"))); }

    QTemporaryDir dir;
    QString user, system, proc;
};

}

TEST_F(DesktopTree, ScanFollowsThePrecedenceOfTheFolders) {
    const DesktopEntries entries = scan();
    ASSERT_TRUE(entries.byId(QStringLiteral("editor")));
    EXPECT_EQ(entries.byId(QStringLiteral("editor"))->name, QStringLiteral("Mon éditeur"));
    EXPECT_FALSE(entries.byId(QStringLiteral("removed")));
    EXPECT_FALSE(entries.byId(QStringLiteral("link")));
    ASSERT_TRUE(entries.byId(QStringLiteral("kde-org.kde.kate")));  // subfolders join the id with "-"
    EXPECT_EQ(entries.byId(QStringLiteral("org.gnome.terminal"))->name, QStringLiteral("Terminal GNOME"));
    // An action's Name never replaces the entry's.
    EXPECT_EQ(entries.byId(QStringLiteral("google-chrome"))->name, QStringLiteral("Google Chrome"));
    EXPECT_EQ(entries.byStartupWMClass(QStringLiteral("gnome-TERMINAL"))->id, QStringLiteral("org.gnome.Terminal"));
}

TEST_F(DesktopTree, TheStampMovesWhenAnApplicationIsInstalled) {
    const QString before = DesktopEntries::stamp({user, system});
    EXPECT_EQ(DesktopEntries::stamp({user, system}), before);
    QThread::msleep(20);
    writeFixture(system + "/applications/new.desktop", "[Desktop Entry]\nType=Application\nName=New\n");
    EXPECT_NE(DesktopEntries::stamp({user, system}), before);
}

TEST_F(DesktopTree, NamesAreUnescapedAndFallBackToTheUnlocalisedOne) {
    const DesktopEntries entries = DesktopEntries::scan({system}, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(entries.byId(QStringLiteral("editor"))->name, QStringLiteral("Éditeur de texte"));
    EXPECT_EQ(entries.byId(QStringLiteral("org.gnome.Terminal"))->name, QStringLiteral("Terminal"));
}

TEST_F(DesktopTree, WindowsAreMatchedByStartupClassThenById) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    struct Case {
        WindowClass wmClass;
        ResolvedApp expected;
    };
    const Case cases[] = {
        // StartupWMClass of a terminal; a terminal keeps its own id (its role is looked up apart).
        {{"gnome-terminal-server", "Gnome-terminal"}, {"org.gnome.Terminal", "Terminal GNOME"}},
        // No StartupWMClass: the entry's file name, without case.
        {{"google-chrome", "Google-chrome"}, {"com.google.Chrome", "Google Chrome"}},
        {{"editor", "MyEditor"}, {"editor", "Mon éditeur"}},
        // Nothing installed: the class is the id and the name.
        {{"unknown", "Unknown-App"}, {"Unknown-App", "Unknown-App"}},
        // Not installed but known: the known identifier, the class as name.
        {{"slack", "Slack"}, {"com.tinyspeck.slackmacgap", "Slack"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolver.resolveWindow(c.wmClass, 0), c.expected) << qPrintable(c.wmClass.className);
    EXPECT_EQ(resolver.resolveWindow(std::nullopt, 0), ResolvedApp{});
}

TEST_F(DesktopTree, LaunchedDesktopFileCountsOnlyForTheLaunchedProcess) {
    const QString file = system + "/applications/org.kde.kate.desktop";
    writeFixture(system + "/applications/org.kde.kate.desktop", "[Desktop Entry]\nType=Application\nName=Kate\n");
    auto environ = [&](const char* pid) {
        return QByteArray("GIO_LAUNCHED_DESKTOP_FILE=") + file.toUtf8() + '\0' + "GIO_LAUNCHED_DESKTOP_FILE_PID="
            + pid + '\0';
    };
    writeFixture(proc + "/500/environ", environ("500"));
    writeFixture(proc + "/600/environ", environ("500"));  // a child that inherited its parent's variables
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    EXPECT_EQ(resolver.resolveWindow(std::nullopt, 500), (ResolvedApp{"org.kde.kate", "Kate"}));
    EXPECT_EQ(resolver.resolveWindow(std::nullopt, 600), ResolvedApp{});
    // A class with an entry wins over the environment.
    EXPECT_EQ(resolver.resolveWindow(WindowClass{"editor", "MyEditor"}, 500), (ResolvedApp{"editor", "Mon éditeur"}));
}

TEST_F(DesktopTree, OwnWindowsAreOrvalieHoweverItWasStarted) {
    // Relaunched: no desktop file in its environment, and a class that names no entry.
    const QString file = system + "/applications/org.kde.kate.desktop";
    writeFixture(file, "[Desktop Entry]\nType=Application\nName=Kate\n");
    writeFixture(proc + "/700/environ", QByteArray("GIO_LAUNCHED_DESKTOP_FILE=") + file.toUtf8() + '\0');
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    resolver.setOwnProcess(700);
    const ResolvedApp own{AppIdentity::running(), QStringLiteral("Orvalie")};
    EXPECT_EQ(resolver.resolveWindow(std::nullopt, 700), own);
    EXPECT_EQ(resolver.resolveWindow(WindowClass{"orvalie", "orvalie"}, 700), own);
    EXPECT_EQ(resolver.resolveWindow(WindowClass{"editor", "MyEditor"}, 700), own);
    // Another process with the same class is not Orvalie's.
    EXPECT_EQ(resolver.resolveWindow(WindowClass{"editor", "MyEditor"}, 701), (ResolvedApp{"editor", "Mon éditeur"}));

    // The program marks its own process once for every resolver; tools and tests do not.
    AppResolver shared(processes, [this] { return scan(); });
    EXPECT_NE(shared.resolveWindow(std::nullopt, 700), own);
    AppIdentity::setWindowsProcess(800);
    EXPECT_EQ(shared.resolveWindow(std::nullopt, 800), own);
    AppIdentity::setWindowsProcess(0);
}

TEST_F(DesktopTree, NamesFromOtherProgramsFindTheirEntries) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    EXPECT_EQ(resolver.resolveName(QStringLiteral("google-chrome.desktop"), 0),
              (ResolvedApp{"com.google.Chrome", "Google Chrome"}));
    EXPECT_EQ(resolver.resolveName(QStringLiteral("/usr/bin/zoom"), 0), (ResolvedApp{"us.zoom.xos", "zoom"}));
    EXPECT_EQ(resolver.resolveName(QStringLiteral("mpv"), 0), (ResolvedApp{"mpv", "mpv"}));
    EXPECT_EQ(resolver.resolveName(QString(), 0), ResolvedApp{});
}

TEST_F(DesktopTree, LocatorFindsInstalledApplicationsAndIcons) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    LinuxAppLocator locator(resolver, {user, system});
    EXPECT_TRUE(locator.isInstalled(QStringLiteral("com.google.Chrome")));  // through the known-app table
    EXPECT_TRUE(locator.isInstalled(QStringLiteral("google-chrome")));
    EXPECT_TRUE(locator.isInstalled(QStringLiteral("com.apple.Terminal")));
    EXPECT_FALSE(locator.isInstalled(QStringLiteral("com.apple.Safari")));
    EXPECT_FALSE(locator.isInstalled(QStringLiteral("removed")));
    EXPECT_FALSE(locator.isInstalled(QString()));
    EXPECT_EQ(locator.displayName(QStringLiteral("com.google.Chrome")), QStringLiteral("Google Chrome"));
    EXPECT_EQ(locator.iconPath(QStringLiteral("com.google.Chrome")),
              system + "/icons/hicolor/48x48/apps/google-chrome.png");
    EXPECT_EQ(locator.iconPath(QStringLiteral("org.gnome.Terminal")),
              system + "/icons/hicolor/scalable/apps/org.gnome.Terminal.svg");
    EXPECT_FALSE(locator.iconPath(QStringLiteral("editor")));  // its icon file does not exist
}

TEST(KnownApps, MapsLinuxApplicationsToTheIdentifiersOfTheBuiltInLists) {
    struct Case {
        const char* linuxId;
        const char* known;
    };
    const Case cases[] = {
        {"google-chrome", "com.google.Chrome"},       {"com.google.Chrome", "com.google.Chrome"},
        {"brave-browser", "com.brave.Browser"},       {"microsoft-edge", "com.microsoft.edgemac"},
        {"vivaldi-stable", "com.vivaldi.Vivaldi"},    {"opera", "com.operasoftware.Opera"},
        {"zoom", "us.zoom.xos"},                      {"us.zoom.Zoom", "us.zoom.xos"},
        {"teams-for-linux", "com.microsoft.teams2"},  {"com.slack.Slack", "com.tinyspeck.slackmacgap"},
        {"discord", "com.hnc.Discord"},               {"com.discordapp.Discord", "com.hnc.Discord"},
        {"skypeforlinux", "com.skype.skype"},         {"webex", "com.cisco.webexmeetingsapp"},
        {"org.keepassxc.KeePassXC", "org.keepassxc.keepassxc"},
        {"bitwarden", "com.bitwarden.desktop"},       {"1password", "com.1password.1password"},
        {"code", "com.microsoft.VSCode"},             {"com.visualstudio.code", "com.microsoft.VSCode"},
        {"md.obsidian.Obsidian", "md.obsidian"},      {"thunderbird", "org.mozilla.thunderbird"},
        {"spotify", "com.spotify.client"},            {"com.spotify.Client", "com.spotify.client"},
        {"org.telegram.desktop", "ru.keepcoding.Telegram"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KnownApps::knownId(QString::fromLatin1(c.linuxId)), QString::fromLatin1(c.known)) << c.linuxId;
    EXPECT_FALSE(KnownApps::knownId(QStringLiteral("org.gnome.gedit")));
    // Another application of the same role is not the same application.
    for (const char* id : {"org.gnome.Terminal", "org.kde.konsole", "XTerm", "org.gnome.Nautilus", "code-oss",
                           "org.gnome.seahorse.Application"})
        EXPECT_FALSE(KnownApps::knownId(QString::fromLatin1(id))) << id;
    EXPECT_EQ(KnownApps::role(QStringLiteral("org.gnome.Nautilus")), QStringLiteral("com.apple.finder"));
    EXPECT_TRUE(KnownApps::linuxIds(QStringLiteral("com.apple.Terminal")).contains(QStringLiteral("xterm")));
    EXPECT_EQ(KnownApps::canonical(QStringLiteral("org.gnome.gedit")), QStringLiteral("org.gnome.gedit"));
    EXPECT_TRUE(KnownApps::linuxIds(QStringLiteral("com.google.Chrome")).contains(QStringLiteral("google-chrome")));
}
