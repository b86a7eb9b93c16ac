#include "DesktopTestSupport.h"
#include "TempDatabase.h"
#include "capture/Privacy.h"
#include "capture/RichCapture.h"
#include "classification/Catalog.h"
#include "platform/AppRoles.h"
#include "platform/Settings.h"
#include "platform/linux/AppResolver.h"
#include "platform/linux/KnownApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QByteArray entry(const QByteArray& keys) { return "[Desktop Entry]\nType=Application\n" + keys; }

// The applications of an ordinary desktop as Debian installs them, one
// Flatpak among them, and a /proc where each test process runs one program.
class LinuxApplications : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        system = dir.filePath(QStringLiteral("usr"));
        flatpak = dir.filePath(QStringLiteral("flatpak"));
        proc = dir.filePath(QStringLiteral("proc"));
        const QString apps = system + "/applications/";
        writeFixture(apps + "org.gnome.gedit.desktop", entry("Name=Text Editor\nName[fr]=Éditeur de texte\nExec=gedit %U\n"));
        writeFixture(apps + "org.xfce.mousepad.desktop", entry("Name=Mousepad\nExec=mousepad %U\n"));
        // A helper that starts the same program, hidden from the menus.
        writeFixture(apps + "org.xfce.mousepad-settings.desktop",
              entry("Name=Mousepad Settings\nExec=mousepad --preferences\nNoDisplay=true\n"));
        writeFixture(apps + "org.gnome.Evince.desktop",
              entry("Name=Document Viewer\nName[fr]=Visionneur de documents\nExec=evince %U\n"));
        writeFixture(apps + "libreoffice-writer.desktop",
              entry("Name=LibreOffice Writer\nExec=libreoffice --writer %U\nStartupWMClass=libreoffice-writer\n"));
        writeFixture(apps + "libreoffice-calc.desktop",
              entry("Name=LibreOffice Calc\nExec=libreoffice --calc %U\nStartupWMClass=libreoffice-calc\n"));
        writeFixture(apps + "abiword.desktop", entry("Name=AbiWord\nExec=abiword %U\n"));
        writeFixture(apps + "org.gnumeric.gnumeric.desktop", entry("Name=Gnumeric\nExec=gnumeric %U\n"));
        writeFixture(apps + "org.inkscape.Inkscape.desktop", entry("Name=Inkscape\nExec=inkscape %F\n"));
        writeFixture(apps + "gimp.desktop", entry("Name=GNU Image Manipulation Program\nExec=gimp-2.10 %U\n"));
        writeFixture(apps + "org.kde.kate.desktop", entry("Name=Kate\nExec=kate -b %U\n"));
        writeFixture(apps + "gvim.desktop", entry("Name=GVim\nExec=gvim -f %F\n"));
        writeFixture(apps + "org.gnome.Builder.desktop", entry("Name=Builder\nExec=gnome-builder\n"));
        writeFixture(apps + "codium.desktop",
              entry("Name=VSCodium\nExec=\"/usr/share/codium/codium\" --unity-launch %F\nStartupWMClass=VSCodium\n"));
        writeFixture(apps + "code-oss.desktop", entry("Name=Code - OSS\nExec=env GDK_BACKEND=x11 code-oss %F\n"));
        writeFixture(apps + "org.kde.kdevelop.desktop", entry("Name=KDevelop\nExec=kdevelop\n"));
        writeFixture(apps + "org.qt-project.qtcreator.desktop", entry("Name=Qt Creator\nExec=qtcreator %F\n"));
        writeFixture(apps + "thunderbird.desktop", entry("Name=Thunderbird\nExec=thunderbird %u\n"));
        writeFixture(apps + "org.gnome.Evolution.desktop", entry("Name=Evolution\nExec=evolution %U\n"));
        writeFixture(apps + "thunar.desktop", entry("Name=Thunar File Manager\nName[fr]=Gestionnaire de fichiers Thunar\nExec=thunar %F\n"));
        writeFixture(apps + "xfce4-terminal.desktop", entry("Name=Xfce Terminal\nName[fr]=Terminal Xfce\nExec=xfce4-terminal\n"));
        writeFixture(apps + "org.kde.konsole.desktop", entry("Name=Konsole\nExec=konsole\n"));
        writeFixture(apps + "org.gnome.Terminal.desktop", entry("Name=Terminal\nExec=gnome-terminal\n"));
        writeFixture(apps + "firefox-esr.desktop", entry("Name=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"));
        writeFixture(apps + "chromium.desktop", entry("Name=Chromium\nExec=/usr/bin/chromium %U\n"));
        writeFixture(apps + "org.gnome.seahorse.Application.desktop", entry("Name=Passwords and Keys\nName[fr]=Mots de passe et clés\nExec=seahorse\n"));
        // The only entry that runs a script: Python's other windows are not its.
        writeFixture(apps + "org.example.Notes.desktop", entry("Name=Notes\nExec=python3 /usr/share/notes/notes.py\n"));
        writeFixture(flatpak + "/applications/org.kde.krita.desktop",
              entry("Name=Krita\nExec=/usr/bin/flatpak run --branch=stable --command=krita org.kde.krita %F\n"));
        writeFixture(flatpak + "/applications/org.gnome.Geary.desktop",
              entry("Name=Geary\nExec=/usr/bin/flatpak run --branch=stable --command=geary org.gnome.Geary %U\n"));
    }

    // A process running `program` (a file that need not exist on this system).
    qint64 process(const QString& program) {
        const qint64 pid = ++lastPid;
        QDir().mkpath(proc + "/" + QString::number(pid));
        QFile::link(dir.filePath("bin/") + program, proc + "/" + QString::number(pid) + "/exe");
        return pid;
    }

    // The same, listed in the process table with its parent.
    qint64 listedProcess(const QString& program, qint64 parent = 1) {
        const qint64 pid = process(program);
        writeFixture(proc + "/" + QString::number(pid) + "/stat",
                     QString::number(pid).toUtf8() + " (" + program.left(15).toUtf8() + ") S " + QByteArray::number(parent)
                         + " " + QByteArray::number(pid) + " " + QByteArray::number(pid) + " 0 -1 4194560\n");
        return pid;
    }

    DesktopEntries scan() const { return DesktopEntries::scan({flatpak, system}, QLocale(QStringLiteral("fr_FR"))); }

    QTemporaryDir dir;
    QString system, flatpak, proc;
    qint64 lastPid = 1000;
};

struct Window {
    const char* instance;
    const char* className;
    const char* program;  // the process's executable
    const char* appId;    // what the row records
    const char* name;
    const char* category;  // what the default catalog gives it; "" for none
};

// The applications tried on a plain X11 desktop, and the common ones of each
// role the default catalog knows.
const Window windows[] = {
    // Reverse-DNS ids without StartupWMClass: the id's last part.
    {"gedit", "Gedit", "gedit", "org.gnome.gedit", "Éditeur de texte", ""},
    {"mousepad", "Mousepad", "mousepad", "org.xfce.mousepad", "Mousepad", ""},
    {"evince", "Evince", "evince", "org.gnome.Evince", "Visionneur de documents", ""},
    // Office.
    {"libreoffice", "libreoffice-writer", "soffice.bin", "libreoffice-writer", "LibreOffice Writer", "Rédaction"},
    {"abiword", "AbiWord", "abiword", "abiword", "AbiWord", "Rédaction"},
    {"libreoffice", "libreoffice-calc", "soffice.bin", "libreoffice-calc", "LibreOffice Calc", "Administratif"},
    {"gnumeric", "Gnumeric", "gnumeric", "org.gnumeric.gnumeric", "Gnumeric", "Administratif"},
    // Design: a Flatpak found by its id's last part; GIMP by its Exec program.
    {"inkscape", "Inkscape", "inkscape", "org.inkscape.Inkscape", "Inkscape", "Design"},
    {"gimp-2.10", "Gimp-2.10", "gimp-2.10", "gimp", "GNU Image Manipulation Program", "Design"},
    {"krita", "krita", "krita", "org.kde.krita", "Krita", "Design"},
    // Code editors and environments.
    {"kate", "kate", "kate", "org.kde.kate", "Kate", "Code"},
    {"gvim", "Gvim", "vim.gtk3", "gvim", "GVim", "Code"},
    {"gnome-builder", "Gnome-builder", "gnome-builder", "org.gnome.Builder", "Builder", "Code"},
    {"vscodium", "VSCodium", "codium", "codium", "VSCodium", "Code"},
    {"code-oss", "Code-oss", "code-oss", "code-oss", "Code - OSS", "Code"},
    {"kdevelop", "kdevelop", "kdevelop", "org.kde.kdevelop", "KDevelop", "Code"},
    {"qtcreator", "QtCreator", "qtcreator", "org.qt-project.qtcreator", "Qt Creator", "Code"},
    // Terminals, with or without an entry.
    {"xfce4-terminal", "Xfce4-terminal", "xfce4-terminal", "xfce4-terminal", "Terminal Xfce", "Code"},
    {"konsole", "konsole", "konsole", "org.kde.konsole", "Konsole", "Code"},
    // Drawn by a server process: its class is the program its entry starts.
    {"gnome-terminal-server", "Gnome-terminal", "gnome-terminal-server", "org.gnome.Terminal", "Terminal", "Code"},
    {"xterm", "XTerm", "xterm", "xterm", "XTerm", "Code"},
    // Mail: Thunderbird is the same application on both systems.
    {"Mail", "thunderbird", "thunderbird", "org.mozilla.thunderbird", "Thunderbird", "Communication"},
    {"evolution", "Evolution", "evolution", "org.gnome.Evolution", "Evolution", "Communication"},
    {"geary", "Geary", "geary", "org.gnome.Geary", "Geary", "Communication"},
    // The file manager, the browsers.
    {"thunar", "Thunar", "thunar", "thunar", "Gestionnaire de fichiers Thunar", "Administratif"},
    {"Navigator", "firefox-esr", "firefox-esr", "org.mozilla.firefox", "Firefox ESR", "Navigation"},
    {"chromium", "Chromium", "chromium", "org.chromium.Chromium", "Chromium", "Navigation"},
};

}

TEST_F(LinuxApplications, WindowsFindTheirEntriesByClassIdOrProgram) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    for (const Window& w : windows) {
        const qint64 pid = process(QString::fromLatin1(w.program));
        EXPECT_EQ(resolver.resolveWindow(WindowClass{w.instance, w.className}, pid),
                  (ResolvedApp{QString::fromLatin1(w.appId), QString::fromUtf8(w.name)}))
            << w.className;
    }
}

TEST_F(LinuxApplications, ProgramsAreMatchedOnlyWhenOneShownEntryStartsThem) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    struct Case {
        const char* className;
        const char* program;
        ResolvedApp expected;
    };
    const Case cases[] = {
        // The hidden settings entry starts mousepad too: the shown one wins.
        {"Xyz", "mousepad", {"org.xfce.mousepad", "Mousepad"}},
        // Writer and Calc both start "libreoffice": neither is guessed.
        {"Soffice", "libreoffice", {"Soffice", "Soffice"}},
        // Every Flatpak starts "flatpak": none is guessed from it.
        {"Bwrap", "flatpak", {"Bwrap", "Bwrap"}},
        // An interpreter runs other programs than the one entry naming it.
        {"Tool", "python3", {"Tool", "Tool"}},
        // "env VAR=value program" names the program.
        {"Abc", "code-oss", {"code-oss", "Code - OSS"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolver.resolveWindow(WindowClass{QString(), c.className}, process(c.program)), c.expected)
            << c.program;
    // A window without class, found by its process alone.
    EXPECT_EQ(resolver.resolveWindow(std::nullopt, process("kdevelop")), (ResolvedApp{"org.kde.kdevelop", "KDevelop"}));
}

// A program without a desktop entry is the same application in an X11 and a
// Wayland session: toolkits give its X11 window the program as instance and the
// same with a capital as class, and the program as its Wayland app id.
TEST_F(LinuxApplications, AProgramWithoutAnEntryHasOneIdAndNameUnderX11AndWayland) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); }, [] { return QString(); });
    struct Case {
        const char* instance;  // X11
        const char* className;
        const char* appId;  // Wayland
        ResolvedApp expected;
    };
    const Case cases[] = {
        {"designer", "Designer", "designer", {"designer", "Designer"}},       // Qt
        {"zenity", "Zenity", "zenity", {"zenity", "Zenity"}},                 // GTK
        {"karvel-notes", "karvel-notes", "karvel-notes", {"karvel-notes", "Karvel-notes"}},  // Electron
        {"assistant", "Assistant", "assistant", {"assistant", "Assistant"}},  // Qt again
    };
    for (const Case& c : cases) {
        const qint64 pid = process(QString::fromLatin1(c.instance) + QStringLiteral("-bin"));
        const ResolvedApp x11 = resolver.resolveWindow(WindowClass{c.instance, c.className}, pid);
        const QString appId = QString::fromLatin1(c.appId);
        const ResolvedApp wayland = resolver.resolveWindow(WindowClass{appId, appId}, 0);
        EXPECT_EQ(x11, c.expected) << c.instance;
        EXPECT_EQ(wayland, c.expected) << c.appId;
    }
    // A class that is not the program's name stays the id.
    EXPECT_EQ(resolver.resolveWindow(WindowClass{QStringLiteral("sun-awt-X11-XFramePeer"), QStringLiteral("karvel-ide")},
                                     process(QStringLiteral("java"))),
              (ResolvedApp{"karvel-ide", "Karvel-ide"}));
}

// Wayland names a window's application but not its process: the process is
// the one running the program of the id's entry, when it can be told apart.
TEST_F(LinuxApplications, AWaylandAppIdFindsItsProcessOnlyWhenItIsTheOne) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); }, [] { return QString(); });
    const qint64 gedit = listedProcess(QStringLiteral("gedit"));
    const qint64 konsole = listedProcess(QStringLiteral("konsole"));
    listedProcess(QStringLiteral("konsole"), konsole);  // its own child: still the first one
    listedProcess(QStringLiteral("evince"));
    listedProcess(QStringLiteral("evince"));  // two unrelated viewers: none of them
    const qint64 foot = listedProcess(QStringLiteral("foot"));  // no entry: the id is the program
    process(QStringLiteral("thunar"));  // not in the table
    struct Case {
        const char* appId;
        qint64 pid;
    };
    const Case cases[] = {
        {"org.gnome.gedit", gedit}, {"org.kde.konsole", konsole}, {"org.gnome.Evince", 0},
        {"foot", foot}, {"thunar", 0}, {"", 0}, {"org.example.Absent", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolver.processOf(QString::fromLatin1(c.appId)), c.pid) << c.appId;
}

TEST(DesktopEntryExec, TheProgramIsTheFirstWordPastQuotesAndEnv) {
    struct Case {
        const char* exec;
        const char* program;
    };
    const Case cases[] = {
        {"gedit %U", "gedit"},
        {"/usr/lib/firefox-esr/firefox-esr %u", "firefox-esr"},
        {"\"/opt/My App/run\" --x", "run"},
        {"env GDK_BACKEND=x11 LANG=C code-oss %F", "code-oss"},
        {"/usr/bin/env -u FOO BAR=1 kate", "kate"},
        {"   ", ""},
        {"env A=1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntries::execProgram(QString::fromUtf8(c.exec)), QString::fromUtf8(c.program)) << c.exec;
}

TEST_F(LinuxApplications, TheDefaultCatalogGivesEachApplicationItsRoleCategory) {
    LinuxProcessInfo processes(proc);
    AppResolver resolver(processes, [this] { return scan(); });
    TempDatabase t;
    Catalog catalog(&t.db());
    std::vector<Activity> rows;
    for (const Window& w : windows) {
        const ResolvedApp app = resolver.resolveWindow(WindowClass{w.instance, w.className}, process(w.program));
        Activity a;
        a.start = 1000 * double(rows.size());
        a.end = a.start + 60;
        a.bundleID = app.appId;
        a.appName = app.displayName.value_or(QString());
        a.title = QStringLiteral("document");
        a.kind = Activity::Kind::app;
        rows.push_back(a);
    }
    const std::vector<Classified> items = catalog.classify(rows, {});
    ASSERT_EQ(items.size(), std::size(windows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString category = items[i].category ? items[i].category->name : QString();
        EXPECT_EQ(category, QString::fromUtf8(windows[i].category)) << windows[i].className;
    }
}

TEST(AppRoles, TheRowKeepsItsOwnIdentifierAndTheListsSeeTheRole) {
    struct Case {
        const char* appId;
        const char* role;  // "" for none
    };
    const Case cases[] = {
        {"org.kde.konsole", "com.apple.Terminal"},      {"XTerm", "com.apple.Terminal"},
        {"thunar", "com.apple.finder"},                 {"libreoffice-writer", "com.microsoft.Word"},
        {"org.libreoffice.LibreOffice.calc", "com.microsoft.Excel"},
        {"org.gimp.GIMP", "com.adobe.Photoshop"},       {"org.inkscape.Inkscape", "com.adobe.illustrator"},
        {"com.vscodium.codium", "com.microsoft.VSCode"}, {"org.kde.kate", "com.sublimetext.4"},
        {"org.qt-project.qtcreator", "com.apple.dt.Xcode"},
        {"org.mozilla.thunderbird", "com.apple.mail"},  {"org.gnome.seahorse.Application", "com.apple.keychainaccess"},
        // Listed under their own identifiers, or without a role.
        {"org.mozilla.firefox", ""},                     {"com.apple.Terminal", ""},
        {"org.gnome.gedit", ""},                         {"org.gnome.Evince", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> role = AppRoles::role(QString::fromLatin1(c.appId));
        EXPECT_EQ(role.value_or(QString()), QString::fromLatin1(c.role)) << c.appId;
    }
    EXPECT_FALSE(AppRoles::role(std::nullopt));
    EXPECT_TRUE(AppRoles::is(QStringLiteral("org.kde.konsole"), QStringLiteral("com.apple.Terminal")));
    EXPECT_TRUE(AppRoles::is(QStringLiteral("com.apple.Terminal"), QStringLiteral("com.apple.Terminal")));
    EXPECT_FALSE(AppRoles::is(QStringLiteral("org.kde.konsole"), QStringLiteral("com.apple.finder")));
}

TEST(AppRoles, ATerminalGetsItsFolderButAMailClientNeverTheMailScript) {
    TemporarySettings settings;
    Settings::standard().setValue(QStringLiteral("captureTerminal"), true);
    Settings::standard().setValue(QStringLiteral("captureMail"), true);
    EXPECT_TRUE(RichCapture::hasContext(QStringLiteral("org.kde.konsole")));
    EXPECT_TRUE(RichCapture::hasContext(QStringLiteral("xfce4-terminal")));
    for (const char* mail : {"org.mozilla.thunderbird", "org.gnome.Evolution", "org.gnome.Geary"}) {
        EXPECT_FALSE(RichCapture::hasContext(QString::fromLatin1(mail))) << mail;
        EXPECT_FALSE(RichCapture::replacesTitle(QString::fromLatin1(mail))) << mail;
    }
    EXPECT_TRUE(RichCapture::hasContext(QStringLiteral("com.apple.mail")));
    Settings::standard().setValue(QStringLiteral("captureTerminal"), false);
    EXPECT_FALSE(RichCapture::hasContext(QStringLiteral("org.kde.konsole")));
}

TEST(AppRoles, TheDesktopKeyStoreIsAlwaysPrivate) {
    TemporarySettings settings;
    EXPECT_TRUE(Privacy::isExcluded(QStringLiteral("org.gnome.seahorse.Application"), std::nullopt, std::nullopt));
    EXPECT_TRUE(Privacy::isExcluded(QStringLiteral("org.kde.kwalletmanager5"), std::nullopt, std::nullopt));
    EXPECT_FALSE(Privacy::isExcluded(QStringLiteral("org.kde.konsole"), std::nullopt, std::nullopt));
}

TEST(AppRoles, ARuleOnTheLinuxIdentifierMatchesAndWinsOverTheRole) {
    TempDatabase t;
    Catalog catalog(&t.db());
    Category mine;
    mine.name = QStringLiteral("Serveurs");
    catalog.save(mine);
    std::optional<std::int64_t> mineID;
    for (const Category& c : catalog.categories())
        if (c.name == mine.name)
            mineID = c.id;
    ASSERT_TRUE(mineID);
    Rule rule;
    rule.field = Rule::Field::app;
    rule.pattern = QStringLiteral("org.kde.Konsole");
    rule.categoryID = mineID;
    catalog.save(rule);

    auto row = [](const char* id, const char* name) {
        Activity a;
        a.start = 0;
        a.end = 60;
        a.bundleID = QString::fromLatin1(id);
        a.appName = QString::fromLatin1(name);
        a.kind = Activity::Kind::app;
        return a;
    };
    const std::vector<Classified> items =
        catalog.classify({row("org.kde.konsole", "Konsole"), row("xfce4-terminal", "Terminal Xfce")}, {});
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items[0].category);
    EXPECT_EQ(items[0].category->name, QStringLiteral("Serveurs"));
    ASSERT_TRUE(items[1].category);
    EXPECT_EQ(items[1].category->name, QStringLiteral("Code"));
}
