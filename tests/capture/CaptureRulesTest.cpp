#include "capture/ActivityTracker.h"
#include "capture/BrowserInspector.h"
#include "capture/Privacy.h"
#include "capture/RichCapture.h"
#include "capture/WindowInspector.h"
#include "platform/ScriptRunner.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// ---- working hours ------------------------------------------------------------

struct HoursCase {
    const char* name;
    int day, hour;  // October 2026: the 19th is a Monday, the 24th a Saturday
    QVariantMap preferences;
    bool recorded;
};

TEST(WorkHours, Table) {
    ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
    const ProgramCalendar calendar = ProgramCalendar::french();
    const QVariantMap on{{QStringLiteral("workHoursEnabled"), true}};
    auto with = [&](QVariantMap extra) {
        extra.insert(on);
        return extra;
    };
    const HoursCase cases[] = {
        {"off: Saturday night", 24, 23, {}, true},
        {"Monday 10:30", 19, 10, on, true},
        {"Monday 18:30", 19, 18, on, true},
        {"Monday 19:30, end exclusive", 19, 19, on, false},
        {"Monday 7:30", 19, 7, on, false},
        {"Saturday 10:30", 24, 10, on, false},
        {"Saturday only from 9", 24, 10, with({{QStringLiteral("workDays"), QVariantList{7}}, {QStringLiteral("workHoursStart"), 9}}), true},
        {"night schedule never", 19, 23, with({{QStringLiteral("workHoursStart"), 22}, {QStringLiteral("workHoursEnd"), 6}}), false},
        {"night schedule never (morning)", 19, 2, with({{QStringLiteral("workHoursStart"), 22}, {QStringLiteral("workHoursEnd"), 6}}), false},
        {"start not an integer: default 8", 19, 8, with({{QStringLiteral("workHoursStart"), QStringLiteral("neuf")}}), true},
        {"days holding a word: default days", 19, 10, with({{QStringLiteral("workDays"), QVariantList{7, QStringLiteral("x")}}}), true},
    };
    for (const HoursCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir::temp().filePath(QStringLiteral("orvalie-hours-test.conf"));
        QFile::remove(path);
        Settings suite(path);
        for (auto it = c.preferences.begin(); it != c.preferences.end(); ++it)
            suite.setValue(it.key(), it.value());
        EXPECT_EQ(ActivityTracker::isWithinWorkHours(calendar.date(2026, 10, c.day, c.hour, 30), suite, calendar), c.recorded);
        QFile::remove(path);
    }
    ProgramCalendar::setCurrentZone(std::nullopt);
}

// ---- privacy ------------------------------------------------------------------

TEST(Privacy, Exclusions) {
    TemporarySettings settings;
    Settings& s = Settings::standard();
    EXPECT_TRUE(Privacy::isExcluded(QStringLiteral("com.bitwarden.desktop"), std::nullopt, std::nullopt));
    EXPECT_FALSE(Privacy::isExcluded(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("a.fr"), QStringLiteral("x")));
    s.setValue(QStringLiteral("excludedApps"), QStringList{QStringLiteral("org.gnome.TextEditor")});
    s.setValue(QStringLiteral("excludedDomains"), QStringList{QStringLiteral("banque.fr")});
    s.setValue(QStringLiteral("excludedKeywords"), QStringList{QString(), QStringLiteral("Médical")});
    EXPECT_TRUE(Privacy::isExcluded(QStringLiteral("org.gnome.TextEditor"), std::nullopt, std::nullopt));
    EXPECT_TRUE(Privacy::isExcluded(std::nullopt, QStringLiteral("banque.fr"), std::nullopt));
    EXPECT_TRUE(Privacy::isExcluded(std::nullopt, QStringLiteral("espace.banque.fr"), std::nullopt));
    EXPECT_FALSE(Privacy::isExcluded(std::nullopt, QStringLiteral("mabanque.fr"), std::nullopt));
    EXPECT_TRUE(Privacy::isExcluded(std::nullopt, std::nullopt, QStringLiteral("dossier paramédical")));
    EXPECT_FALSE(Privacy::isExcluded(std::nullopt, std::nullopt, QStringLiteral("devis")));  // the empty keyword excludes nothing
}

// ---- browsers -----------------------------------------------------------------

TEST(BrowserInspector, ScriptsAndAnswers) {
    const auto chrome = *BrowserInspector::browser(QStringLiteral("com.google.Chrome"));
    const auto safari = *BrowserInspector::browser(QStringLiteral("com.apple.Safari"));
    EXPECT_EQ(BrowserInspector::tabScript(safari),
              QStringLiteral("tell application id \"com.apple.Safari\"\n  if (count of windows) is 0 then return \"\"\n"
                             "  return URL of current tab of front window\nend tell"));
    EXPECT_TRUE(BrowserInspector::tabScript(chrome).contains(QStringLiteral("  if m is \"incognito\" then return \"PRIVATE\"\n")));

    using R = ScriptResult;
    EXPECT_FALSE(BrowserInspector::tabFromAnswer(R{std::nullopt, QStringLiteral("refusé"), false}, false));
    EXPECT_TRUE(BrowserInspector::tabFromAnswer(R{std::nullopt, std::nullopt, false}, false)->isPrivate);
    EXPECT_TRUE(BrowserInspector::tabFromAnswer(R{QStringLiteral("PRIVATE"), std::nullopt, false}, true)->isPrivate);
    const auto empty = BrowserInspector::tabFromAnswer(R{QString(), std::nullopt, false}, true);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isPrivate);
    EXPECT_FALSE(empty->host);
    EXPECT_EQ(empty->url, QString());
    EXPECT_EQ(BrowserInspector::host(QStringLiteral("https://WWW.www.Site.FR/x")), QStringLiteral("www.site.fr"));
    EXPECT_FALSE(BrowserInspector::host(QStringLiteral("pas une adresse")));
}

TEST(BrowserInspector, EnabledListStaysSorted) {
    TemporarySettings settings;
    BrowserInspector::setEnabled(QStringLiteral("com.google.Chrome"), true);
    BrowserInspector::setEnabled(QStringLiteral("com.apple.Safari"), true);
    BrowserInspector::setEnabled(QStringLiteral("com.google.Chrome"), true);
    EXPECT_EQ(Settings::standard().stringList(QStringLiteral("enabledBrowsers")),
              (QStringList{QStringLiteral("com.apple.Safari"), QStringLiteral("com.google.Chrome")}));
    BrowserInspector::setEnabled(QStringLiteral("com.apple.Safari"), false);
    BrowserInspector::setEnabled(QStringLiteral("com.google.Chrome"), false);
    EXPECT_TRUE(Settings::standard().contains(QStringLiteral("enabledBrowsers")));
}

TEST(BrowserInspector, InstalledFollowsTheLocator) {
    FakePlatform platform;
    platform.apps.apps.insert(QStringLiteral("org.mozilla.firefox"), {QStringLiteral("Firefox"), std::nullopt});
    platform.apps.apps.insert(QStringLiteral("com.google.Chrome"), {QStringLiteral("Chrome"), std::nullopt});
    const auto list = BrowserInspector::installed(platform.apps);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].bundleID, QStringLiteral("com.google.Chrome"));  // the fixed order
}

TEST(BrowserInspector, PrivateWindows) {
    struct Case {
        const char* id;
        const char* title;
        bool isPrivate;
    };
    const Case cases[] = {
        {"org.mozilla.firefox", "Banque — Navigation privée de Mozilla Firefox", true},
        {"org.mozilla.firefox", "Bank — Mozilla Firefox Private Browsing", true},
        {"com.google.Chrome", "Nouvel onglet - Google Chrome (Incognito)", true},
        {"com.microsoft.edgemac", "Onglet [InPrivate] - Microsoft Edge", true},
        {"org.mozilla.firefox", "Docs — Mozilla Firefox", false},
        {"org.gnome.TextEditor", "notes sur Incognito.txt", false},  // not a browser
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserInspector::isPrivateWindow(QString::fromUtf8(c.id), QString::fromUtf8(c.title)), c.isPrivate) << c.title;
    EXPECT_FALSE(BrowserInspector::isPrivateWindow(QStringLiteral("org.mozilla.firefox"), std::nullopt));
    // A window class that marks the private window counts as the title does.
    EXPECT_TRUE(BrowserInspector::isPrivateWindow(QStringLiteral("com.google.Chrome"), QStringLiteral("Nouvel onglet"),
                                                  QStringLiteral("google-chrome Google-chrome-incognito")));
    EXPECT_FALSE(BrowserInspector::isPrivateWindow(QStringLiteral("com.google.Chrome"), QStringLiteral("Nouvel onglet"),
                                                   QStringLiteral("google-chrome Google-chrome")));
}

TEST(BrowserInspector, NoScriptingMeansNoTab) {
    TemporarySettings settings;
    FakePlatform platform;
    platform.scripts.available = false;
    Settings::standard().setValue(QStringLiteral("enabledBrowsers"), QStringList{QStringLiteral("com.google.Chrome")});
    int calls = 0;
    BrowserInspector::activeTab(platform.scripts, QStringLiteral("com.google.Chrome"),
                                [&](const std::optional<BrowserInspector::Tab>& tab) {
                                    ++calls;
                                    EXPECT_FALSE(tab);
                                });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(platform.scripts.scripts.isEmpty());
}

TEST(BrowserInspector, FirefoxTabComesFromItsSession) {
    TemporarySettings settings;
    FakePlatform platform;
    const QString firefox = BrowserInspector::firefoxID;
    const QString title = QStringLiteral("Devis — Mozilla Firefox");
    platform.details.tabs[title] = QStringLiteral("https://WWW.app.Karvel.fr/devis/") + QString(600, QLatin1Char('x'));
    std::vector<std::optional<BrowserInspector::Tab>> tabs;
    const auto ask = [&](const std::optional<QString>& t) {
        BrowserInspector::activeTab(platform, firefox, 60, t,
                                    [&](const std::optional<BrowserInspector::Tab>& tab) { tabs.push_back(tab); });
    };
    // Not enabled: never read, answered at once.
    ask(title);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_FALSE(tabs[0]);
    EXPECT_TRUE(platform.details.tabsAsked.isEmpty());

    BrowserInspector::setEnabled(firefox, true);
    ask(title);
    EXPECT_EQ(tabs.size(), 1u);  // the answer comes later
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs.size(), 2u);
    ASSERT_TRUE(tabs[1]);
    EXPECT_EQ(tabs[1]->host, QStringLiteral("app.karvel.fr"));
    EXPECT_FALSE(tabs[1]->isPrivate);
    EXPECT_FALSE(tabs[1]->url);
    EXPECT_EQ(platform.details.tabsAsked, (QList<std::pair<qint64, QString>>{{60, title}}));

    Settings::standard().setValue(QStringLiteral("recordFullURL"), true);
    ask(title);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tabs.back() && tabs.back()->url);
    EXPECT_EQ(tabs.back()->url->size(), 500);

    // A window the session does not know, or no title: no tab.
    ask(QStringLiteral("Autre — Mozilla Firefox"));
    ask(std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_FALSE(tabs[3]);
    EXPECT_FALSE(tabs[4]);
    // Firefox answers no script.
    EXPECT_TRUE(platform.scripts.scripts.isEmpty());
}

// ---- window titles and documents ----------------------------------------------

TEST(WindowInspector, TitlesAndDocuments) {
    EXPECT_FALSE(WindowInspector::cleanTitle(QStringLiteral(" \n\t ")));
    EXPECT_EQ(WindowInspector::cleanTitle(QStringLiteral("  Devis \n")), QStringLiteral("Devis"));
    QString longTitle;
    for (int i = 0; i < 301; ++i)
        longTitle += QStringLiteral("e\u0301");  // a letter and its combining accent: one character
    const auto cut = WindowInspector::cleanTitle(longTitle);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 600);
    EXPECT_EQ(WindowInspector::documentPath(QStringLiteral("file:///home/a%20b.txt")), QStringLiteral("/home/a b.txt"));
    EXPECT_FALSE(WindowInspector::documentPath(QStringLiteral("https://example.com/a.txt")));

    FakePlatform platform;
    platform.front.front = FrontApp{QStringLiteral("x"), QStringLiteral("X"), 7, QStringLiteral("Titre"), std::nullopt};
    platform.front.documents[7] = QStringLiteral("file:///tmp/n.txt");
    EXPECT_EQ(WindowInspector::focusedWindowTitle(platform, 7), QStringLiteral("Titre"));
    EXPECT_EQ(WindowInspector::focusedDocumentPath(platform, 7), QStringLiteral("/tmp/n.txt"));
    platform.permission.accessibilityState = PermissionState::denied;
    EXPECT_FALSE(WindowInspector::focusedWindowTitle(platform, 7));
    EXPECT_FALSE(WindowInspector::focusedDocumentPath(platform, 7));
}

// ---- mail and terminal context ------------------------------------------------

TEST(RichCapture, EmailDomains) {
    struct Case {
        const char* input;
        std::optional<QString> domain;
    };
    const Case cases[] = {
        {"Jean <Jean@Client.FR>", QStringLiteral("client.fr")},
        {"  X@ACME.COM  ", QStringLiteral("acme.com")},
        {"a@gmail.com", std::nullopt},
        {"Moi <c@free.fr>", std::nullopt},
        {"Jean Dupont", std::nullopt},
        {"a@localhost", std::nullopt},
        {"x@sous.domaine.fr.", QStringLiteral("sous.domaine.fr")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichCapture::emailDomain(QString::fromUtf8(c.input)), c.domain) << c.input;
    EXPECT_EQ(RichCapture::consumerDomains().size(), 29);
    EXPECT_EQ(RichCapture::titledApps().size(), 11);
}

TEST(RichCapture, MailAnswers) {
    const auto read = RichCapture::parseMail(QStringLiteral("READ\tRe: devis maintenance\tJean <jean@karvel.fr>"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, QStringLiteral("Re: devis maintenance"));
    EXPECT_EQ(read->domain, QStringLiteral("karvel.fr"));
    EXPECT_FALSE(read->path);
    const auto compose = RichCapture::parseMail(QStringLiteral("COMPOSE\t \tcontact@orange.fr"));
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->title, QStringLiteral("(sans objet)"));
    EXPECT_FALSE(compose->domain);
    EXPECT_FALSE(RichCapture::parseMail(QString()));
    EXPECT_FALSE(RichCapture::parseMail(QStringLiteral("OPEN\tx\ty")));
    EXPECT_FALSE(RichCapture::parseMail(QStringLiteral("read\tx")));
    EXPECT_EQ(RichCapture::parseMail(QStringLiteral("READ\t") + QString(301, QLatin1Char('s')))->title->size(), 300);
}

TEST(RichCapture, TerminalNames) {
    struct Case {
        const char* answer;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {"ttys003\n", QStringLiteral("/dev/ttys003")},
        {"/dev/ttys012", QStringLiteral("/dev/ttys012")},
        {"pts/4", QStringLiteral("/dev/pts/4")},
        {"  ", std::nullopt},
        {"tty 1", std::nullopt},
        {"../home/x", std::nullopt},
        {"/dev/../etc/passwd", std::nullopt},
        {"pts/../../etc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichCapture::parseTTY(QString::fromUtf8(c.answer)), c.path) << c.answer;
}

TEST(RichCapture, TerminalFolderFromItsTitle) {
    const QString home = QStringLiteral("/home/marie");
    const QSet<QString> folders = {home, QStringLiteral("/home/marie/Clients/Karvel"), QStringLiteral("/srv/site web"),
                                   QStringLiteral("/home/marie/a b")};
    const auto isFolder = [&](const QString& p) { return folders.contains(p); };
    const struct {
        const char* title;
        std::optional<QString> folder;
    } cases[] = {
        {"marie@poste: ~/Clients/Karvel", QStringLiteral("/home/marie/Clients/Karvel")},
        {"marie@poste:~/Clients/Karvel", QStringLiteral("/home/marie/Clients/Karvel")},
        {"marie@poste: ~", home},
        {"marie@poste: /srv/site web", QStringLiteral("/srv/site web")},
        {"~/Clients/Karvel/", QStringLiteral("/home/marie/Clients/Karvel")},
        {"/srv/site web", QStringLiteral("/srv/site web")},
        {"marie@poste: ~/a b", QStringLiteral("/home/marie/a b")},
        // The terminal's own name before or after the shell's title.
        {"Terminal - marie@poste: ~/Clients/Karvel", QStringLiteral("/home/marie/Clients/Karvel")},
        {"marie@poste: ~/Clients/Karvel — Konsole", QStringLiteral("/home/marie/Clients/Karvel")},
        {"marie@poste: /srv/site web - Terminal", QStringLiteral("/srv/site web")},
        // Titles that name no existing folder.
        {"marie@poste: ~/Clients/Ancien", std::nullopt},
        {"marie@poste: ~autre/Clients", std::nullopt},
        {"vim notes.txt", std::nullopt},
        {"Terminal", std::nullopt},
        {"marie@poste: ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichCapture::folderFromTitle(QString::fromUtf8(c.title), home, isFolder), c.folder) << c.title;
    EXPECT_FALSE(RichCapture::folderFromTitle(std::nullopt, home, isFolder));
    EXPECT_FALSE(RichCapture::folderFromTitle(QStringLiteral("~/Clients/Karvel"), QString(), isFolder));
}

TEST(RichCapture, ForegroundDirectoryNeedsACharacterDevice) {
    FakePlatform platform;
    const quint64 pts = (136u << 8) | 7u;
    platform.processes.table = {{31, 30, 31, 31, pts, true, 31, QStringLiteral("bash")}};
    platform.processes.directories = {{31, QStringLiteral("/srv/projet")}};
    platform.processes.devices = {{QStringLiteral("/dev/pts/7"), pts}};
    EXPECT_EQ(RichCapture::foregroundDirectory(QStringLiteral("/dev/pts/7")), QStringLiteral("/srv/projet"));
    // Not a character device (a regular file, say): no terminal.
    EXPECT_FALSE(RichCapture::foregroundDirectory(QStringLiteral("/dev/pts/8")));
    EXPECT_FALSE(RichCapture::foregroundDirectory(QStringLiteral("/dev/../tmp/x")));
}

TEST(RichCapture, GenericTitles) {
    const QString claude = QStringLiteral("Claude");
    EXPECT_TRUE(RichCapture::isGeneric(QStringLiteral("ChatGPT"), QStringLiteral("ChatGPT")));
    EXPECT_TRUE(RichCapture::isGeneric(QStringLiteral("Claude — Claude"), claude));
    EXPECT_TRUE(RichCapture::isGeneric(QString(), claude));
    EXPECT_TRUE(RichCapture::isGeneric(std::nullopt, claude));
    EXPECT_FALSE(RichCapture::isGeneric(QStringLiteral("Devis.pdf — Claude"), claude));
    EXPECT_FALSE(RichCapture::isGeneric(QStringLiteral("—"), claude));
}

TEST(RichCapture, GateFollowsTheOptions) {
    TemporarySettings settings;
    FakePlatform platform;
    for (const QString& id : {RichCapture::mailID, RichCapture::terminalID, RichCapture::itermID})
        EXPECT_FALSE(RichCapture::hasContext(id));
    EXPECT_FALSE(RichCapture::hasContext(std::nullopt));
    int answers = 0;
    RichCapture::context(platform, RichCapture::mailID, 1, [&](const std::optional<RichCapture::Details>& d) {
        ++answers;
        EXPECT_FALSE(d);
    });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(platform.scripts.scripts.isEmpty());

    Settings::standard().setValue(QStringLiteral("captureMail"), true);
    EXPECT_TRUE(RichCapture::hasContext(RichCapture::mailID));
    EXPECT_TRUE(RichCapture::replacesTitle(RichCapture::mailID));
    EXPECT_FALSE(RichCapture::hasContext(RichCapture::terminalID));
    EXPECT_FALSE(RichCapture::hasContext(QStringLiteral("org.example.autre")));
}

TEST(RichCapture, KeysTellContextsApart) {
    const RichCapture::Details a{QStringLiteral("A"), QStringLiteral("karvel.fr"), std::nullopt};
    const RichCapture::Details b{QStringLiteral("A"), QStringLiteral("brenol.be"), std::nullopt};
    const RichCapture::Details c{QStringLiteral("A"), std::nullopt, QStringLiteral("karvel.fr")};
    EXPECT_NE(a.key(), b.key());
    EXPECT_NE(a.key(), c.key());
    EXPECT_EQ(a.key(), (RichCapture::Details{QStringLiteral("A"), QStringLiteral("karvel.fr"), std::nullopt}.key()));
}

TEST(RichCapture, OwnWorkingDirectory) {
    EXPECT_EQ(RichCapture::currentDirectory(getpid()), QDir::currentPath());
    EXPECT_FALSE(RichCapture::currentDirectory(0));
}

}

namespace {

using WindowInspector::AccessibleElement;

// A scripted accessibility tree.
struct Node : AccessibleElement {
    std::optional<QString> r, t;
    std::vector<std::shared_ptr<AccessibleElement>> kids;
    std::optional<QString> role() override { return r; }
    std::optional<QString> title() override { return t; }
    std::optional<std::vector<std::shared_ptr<AccessibleElement>>> children() override { return kids; }
};

std::shared_ptr<AccessibleElement> node(std::optional<QString> role, std::optional<QString> title = std::nullopt,
                           std::vector<std::shared_ptr<AccessibleElement>> kids = {}) {
    auto n = std::make_shared<Node>();
    n->r = std::move(role);
    n->t = std::move(title);
    n->kids = std::move(kids);
    return n;
}

// A chain of plain groups `depth` levels deep ending in `leaf`.
std::shared_ptr<AccessibleElement> chain(int depth, std::shared_ptr<AccessibleElement> leaf) {
    for (int i = 0; i < depth; ++i)
        leaf = node(QStringLiteral("AXGroup"), std::nullopt, {leaf});
    return leaf;
}

const QString claude = QStringLiteral("Claude");
const auto never = [] { return false; };

TEST(WebAreaSearch, SkipsGenericAreasAndFindsAMeaningfulOne) {
    // The generic area holds a meaningful one inside: it must not be entered.
    auto hidden = node(WindowInspector::webAreaRole, QStringLiteral("Caché"));
    auto generic = node(WindowInspector::webAreaRole, QStringLiteral("Claude"), {hidden});
    auto meaningful = node(WindowInspector::webAreaRole, QStringLiteral("  Devis Karvel — Claude \n"));
    auto window = node(QStringLiteral("AXWindow"), QStringLiteral("Claude"),
                       {generic, node(QStringLiteral("AXGroup"), std::nullopt, {meaningful})});
    EXPECT_EQ(WindowInspector::webAreaTitle(window, claude, never), QStringLiteral("Devis Karvel — Claude"));
}

TEST(WebAreaSearch, DepthElementCountAndDeadline) {
    auto area = [] { return node(WindowInspector::webAreaRole, QStringLiteral("Page utile")); };
    // Found at level 14 (its parent at 13 is expanded), not at level 15.
    EXPECT_TRUE(WindowInspector::webAreaTitle(chain(14, area()), claude, never));
    EXPECT_FALSE(WindowInspector::webAreaTitle(chain(15, area()), claude, never));

    // 600 elements at most: the window and 598 siblings come before the area.
    std::vector<std::shared_ptr<AccessibleElement>> many(598, nullptr);
    for (auto& e : many)
        e = node(QStringLiteral("AXGroup"));
    auto within = many;
    within.push_back(area());
    EXPECT_TRUE(WindowInspector::webAreaTitle(node(QStringLiteral("AXWindow"), std::nullopt, within), claude, never));
    auto beyond = many;
    beyond.push_back(node(QStringLiteral("AXGroup")));
    beyond.push_back(area());
    EXPECT_FALSE(WindowInspector::webAreaTitle(node(QStringLiteral("AXWindow"), std::nullopt, beyond), claude, never));

    int checks = 0;
    const auto expiresAfterTwo = [&] { return ++checks > 2; };
    EXPECT_FALSE(WindowInspector::webAreaTitle(chain(5, area()), claude, expiresAfterTwo));
}

}
