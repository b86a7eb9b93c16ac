#include "platform/fake/FakeClock.h"
#include "platform/linux/DocumentMatch.h"
#include "platform/linux/FirefoxSession.h"
#include "platform/linux/LinuxWindowDetails.h"
#include "platform/linux/RecentDocuments.h"
#include "FirefoxSessionFile.h"
#include "VimInTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lz4.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString home = QStringLiteral("/home/lea");

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

template <class Done>
bool waitFor(Done done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

}

// ---- documents among open files -------------------------------------------------

TEST(DocumentMatch, LockFilesStandForTheirDocument) {
    const struct {
        const char* file;
        std::optional<QString> document;
    } cases[] = {
        {"/home/lea/Clients/.~lock.devis.odt#", QStringLiteral("/home/lea/Clients/devis.odt")},
        {"/home/lea/Clients/.notes.txt.swp", QStringLiteral("/home/lea/Clients/notes.txt")},
        {"/home/lea/Clients/.notes.txt.swo", QStringLiteral("/home/lea/Clients/notes.txt")},
        // In a swap folder given with "//" (Neovim's): the whole path.
        {"/home/lea/.local/state/nvim/swap/%home%lea%Clients%notes de réunion.md.swp",
         QStringLiteral("/home/lea/Clients/notes de réunion.md")},
        {"/var/tmp/%home%lea%Clients%notes.txt.swn", QStringLiteral("/home/lea/Clients/notes.txt")},
        {"/home/lea/Clients/notes.txt", std::nullopt},
        {"/home/lea/Clients/.~lock.devis.odt", std::nullopt},
        {"/home/lea/.swp", std::nullopt},
        {"/var/tmp/notes.txt.swp", std::nullopt},
        {"/home/lea/Clients/.notes.txt.bak", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::lockedDocument(QString::fromUtf8(c.file)), c.document) << c.file;
}

TEST(DocumentMatch, OnlyVisibleFilesOfTheHomeFolderMayBeDocuments) {
    const struct {
        const char* path;
        bool document;
    } cases[] = {
        {"/home/lea/Clients/Karvel/devis.odt", true},
        {"/home/lea/notes.txt", true},
        {"/home/lea/.cache/mousepad/state.txt", false},
        {"/home/lea/.local/share/fonts/Inter.ttf", false},
        {"/home/lea/.mozilla/firefox/x.default/places.sqlite", false},
        {"/home/lea/Clients/.hidden.txt", false},
        {"/home/lea/Clients/base.sqlite", false},
        {"/home/lea/Clients/base.db-wal", false},
        {"/home/lea/fonts/Inter.otf", false},
        {"/home/lea/app/libfoo.so.6.1", false},
        {"/home/lea/app/run.log", false},
        {"/home/leaf/notes.txt", false},
        {"/etc/hosts", false},
        {"/usr/share/mousepad/notes.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::mayBeDocument(QString::fromUtf8(c.path), home), c.document) << c.path;
    EXPECT_FALSE(DocumentMatch::mayBeDocument(QStringLiteral("/home/lea/Apps/Outil/aide.txt"), home,
                                              QStringLiteral("/home/lea/Apps/Outil")));
}

TEST(DocumentMatch, TitleMustHoldTheWholeFileName) {
    const struct {
        const char* title;
        const char* path;
        bool named;
    } cases[] = {
        {"notes.txt - Mousepad", "/home/lea/notes.txt", true},
        {"*notes.txt - Mousepad", "/home/lea/notes.txt", true},
        {"notes.txt (~/Clients) - gedit", "/home/lea/Clients/notes.txt", true},
        {"mynotes.txt - Mousepad", "/home/lea/notes.txt", false},
        {"notes.txt.bak - Mousepad", "/home/lea/notes.txt", false},
        {"Sans titre 1 - LibreOffice Writer", "/home/lea/notes.txt", false},
        {"Devis Karvel.odt — LibreOffice Writer", "/home/lea/Devis Karvel.odt", true},
        {"", "/home/lea/notes.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::namesFile(QString::fromUtf8(c.title), QString::fromUtf8(c.path)), c.named)
            << c.title << " / " << c.path;
}

TEST(DocumentMatch, TitleNamesThatVeryFolder) {
    const struct {
        const char* title;
        const char* folder;
        bool named;
    } cases[] = {
        {"marie@poste: ~/Clients/Karvel", "/home/lea/Clients/Karvel", true},
        {"Terminal - marie@poste: ~/Clients/Karvel", "/home/lea/Clients/Karvel", true},
        {"marie@poste: ~/Clients/Karvel — Konsole", "/home/lea/Clients/Karvel", true},
        {"marie@poste: /home/lea/Clients/Karvel", "/home/lea/Clients/Karvel", true},
        {"marie@poste: ~", "/home/lea", true},
        {"marie@poste: ~/Clients/Karvel", "/home/lea/Clients", false},
        {"marie@poste: ~/Clients/Karvel", "/home/lea", false},
        {"marie@poste: ~/Clients/Karvel2", "/home/lea/Clients/Karvel", false},
        {"marie@poste: ~/Clients/Karvel.old", "/home/lea/Clients/Karvel", false},
        {"marie@poste: /srv/Clients/Karvel", "/home/lea/Clients/Karvel", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::namesWholeFolder(QString::fromUtf8(c.title), QString::fromUtf8(c.folder), home), c.named)
            << c.title << " / " << c.folder;
}

TEST(DocumentMatch, DocumentAmongOpenFiles) {
    const QStringList editorFiles = {
        QStringLiteral("/home/lea/.cache/fontconfig/abc.cache-8"), QStringLiteral("/home/lea/.local/share/recently-used.xbel"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), QStringLiteral("/home/lea/Clients/Karvel/devis.odt"),
        QStringLiteral("/home/lea/Clients/Karvel/.~lock.devis.odt#")};
    const struct {
        const char* name;
        QStringList files;
        const char* title;
        std::optional<QString> document;
    } cases[] = {
        {"the file and its lock", editorFiles, "devis.odt - LibreOffice Writer",
         QStringLiteral("/home/lea/Clients/Karvel/devis.odt")},
        {"a lock file alone", {QStringLiteral("/home/lea/Clients/.notes.md.swp")}, "notes.md (~/Clients) - VIM",
         QStringLiteral("/home/lea/Clients/notes.md")},
        {"a title without a file name", editorFiles, "Sans titre 1 - LibreOffice Writer", std::nullopt},
        {"the same name in two folders",
         {QStringLiteral("/home/lea/A/notes.txt"), QStringLiteral("/home/lea/B/notes.txt")}, "notes.txt - Mousepad",
         std::nullopt},
        {"the same name in two folders, the title naming one",
         {QStringLiteral("/home/lea/A/notes.txt"), QStringLiteral("/home/lea/B/notes.txt")},
         "notes.txt (~/B) - gedit", QStringLiteral("/home/lea/B/notes.txt")},
        {"two names in the title, the longer wins",
         {QStringLiteral("/home/lea/devis.odt"), QStringLiteral("/home/lea/devis.odt.pdf")},
         "devis.odt.pdf — devis.odt - Visionneuse", QStringLiteral("/home/lea/devis.odt.pdf")},
        {"a hidden file named by the title", {QStringLiteral("/home/lea/.config/app/notes.txt")},
         "notes.txt - Mousepad", std::nullopt},
        {"a file outside the home folder", {QStringLiteral("/tmp/notes.txt")}, "notes.txt - Mousepad", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::fromOpenFiles(c.files, QString::fromUtf8(c.title), home), c.document) << c.name;
}

TEST(DocumentMatch, DocumentNamedByVimsTitle) {
    const struct {
        const char* title;
        std::optional<QString> document;
    } cases[] = {
        {"plan.txt (~/Clients/Karvel) - VIM", QStringLiteral("/home/lea/Clients/Karvel/plan.txt")},
        {"plan.txt + (~/Clients/Karvel) - VIM", QStringLiteral("/home/lea/Clients/Karvel/plan.txt")},
        {"notes de réunion.md = (/srv/partage) (2 of 3) - VIM", QStringLiteral("/srv/partage/notes de réunion.md")},
        {"plan.txt (~/Clients/Karvel) - NVIM", QStringLiteral("/home/lea/Clients/Karvel/plan.txt")},
        {"plan.txt (~/Clients/Karvel) - GVIM1", QStringLiteral("/home/lea/Clients/Karvel/plan.txt")},
        {"plan (v2).txt (~) - VIM", QStringLiteral("/home/lea/plan (v2).txt")},
        {"plan.txt (~/Clients/Karvel) - VIM — Konsole", QStringLiteral("/home/lea/Clients/Karvel/plan.txt")},
        // A folder relative to vim's own, another user's, no file, no vim.
        {"plan.txt (Clients) - VIM", std::nullopt},
        {"plan.txt (~paul/Clients) - VIM", std::nullopt},
        {"[No Name] - VIM", std::nullopt},
        {"plan.txt (~/Clients/Karvel) - Mousepad", std::nullopt},
        {"marie@poste: ~/Clients/Karvel", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::fromVimTitle(QString::fromUtf8(c.title), home), c.document) << c.title;
}

TEST(DocumentMatch, DocumentAmongRecentOnes) {
    const auto all = [](const QString&) { return true; };
    const std::vector<DocumentMatch::Recent> recent = {
        {QStringLiteral("/home/lea/A/notes.txt"), 100}, {QStringLiteral("/home/lea/B/notes.txt"), 200},
        {QStringLiteral("/home/lea/Clients/devis.odt"), 50}, {QStringLiteral("/home/lea/C/plan.txt"), 300},
        {QStringLiteral("/home/lea/D/plan.txt"), 300}};
    const struct {
        const char* name;
        const char* title;
        std::optional<QString> document;
    } cases[] = {
        {"one document of that name", "devis.odt - LibreOffice Writer", QStringLiteral("/home/lea/Clients/devis.odt")},
        {"the same name in two folders: the latest used", "notes.txt - Mousepad", QStringLiteral("/home/lea/B/notes.txt")},
        {"the title naming the folder wins over recency", "notes.txt (~/A) - gedit", QStringLiteral("/home/lea/A/notes.txt")},
        {"two used at the same moment", "plan.txt - Mousepad", std::nullopt},
        {"a title without a file name", "Mousepad", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentMatch::fromRecent(recent, QString::fromUtf8(c.title), home, all), c.document) << c.name;
    // A document that is gone leaves the other one of that name.
    EXPECT_EQ(DocumentMatch::fromRecent(recent, QStringLiteral("notes.txt - Mousepad"), home,
                                        [](const QString& p) { return !p.contains(QLatin1String("/B/")); }),
              QStringLiteral("/home/lea/A/notes.txt"));
}

// ---- the desktop's recent documents -----------------------------------------------

TEST(RecentDocuments, ReadsTheFreedesktopList) {
    const QByteArray xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/lea/Clients/Karvel/Devis%20Karvel.odt" added="2026-03-02T09:00:00.000000Z"
            modified="2026-03-02T10:00:00.000000Z" visited="2026-03-02T09:30:00.000000Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.text"/>
    <bookmark:applications><bookmark:application name="LibreOffice" exec="&apos;soffice %u&apos;"
      modified="2026-03-02T10:00:00Z" count="2"/></bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="https://example.org/page" added="2026-03-02T09:00:00Z" modified="2026-03-02T09:00:00Z" visited="2026-03-02T09:00:00Z"/>
  <bookmark href="file:///home/lea/notes.txt" added="2026-03-01T08:00:00Z" modified="2026-03-01T08:00:00Z" visited="2026-03-01T08:00:00Z"/>
</xbel>)";
    const std::vector<DocumentMatch::Recent> read = RecentDocuments::parseXbel(xbel);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].path, QStringLiteral("/home/lea/Clients/Karvel/Devis Karvel.odt"));
    EXPECT_DOUBLE_EQ(read[0].usedAt, QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(read[1].path, QStringLiteral("/home/lea/notes.txt"));
    // A damaged list keeps what came before the damage; garbage gives nothing.
    EXPECT_EQ(RecentDocuments::parseXbel(xbel.left(xbel.indexOf("<bookmark href=\"https"))).size(), 1u);
    EXPECT_TRUE(RecentDocuments::parseXbel("not xml at all <<<").empty());
}

TEST(RecentDocuments, ReadsLibreOfficeHistoryInItsOrder) {
    const QByteArray xcu = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo['PickList']/ItemList/org.openoffice.Office.Histories:HistoryItem['file:///home/lea/old.odt']"><prop oor:name="Title" oor:op="fuse"><value>old</value></prop></item>
<item oor:path="/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo['PickList']/OrderList/org.openoffice.Office.Histories:HistoryOrder['1']"><prop oor:name="HistoryItemRef" oor:op="fuse"><value>file:///home/lea/old.odt</value></prop></item>
<item oor:path="/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo['PickList']/OrderList/org.openoffice.Office.Histories:HistoryOrder['0']"><prop oor:name="HistoryItemRef" oor:op="fuse"><value>file:///home/lea/Clients/devis%20final.odt</value></prop></item>
<item oor:path="/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo['HelpBookmarks']/OrderList/org.openoffice.Office.Histories:HistoryOrder['0']"><prop oor:name="HistoryItemRef" oor:op="fuse"><value>file:///home/lea/help.odt</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>)";
    const std::vector<DocumentMatch::Recent> read = RecentDocuments::parseOfficeHistory(xcu, 1000);
    const std::vector<DocumentMatch::Recent> expected = {{QStringLiteral("/home/lea/Clients/devis final.odt"), 1000},
                                                         {QStringLiteral("/home/lea/old.odt"), 999}};
    EXPECT_EQ(read, expected);
}

// ---- Firefox sessions ------------------------------------------------------------

TEST(FirefoxSession, ReadsTheFileARealFirefoxWrote) {
    QFile f(QStringLiteral(ORVALIE_PLATFORM_TEST_DATA "/firefox-recovery.jsonlz4"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> json = FirefoxSession::decode(f.readAll(), 1 << 20);
    ASSERT_TRUE(json);
    const auto windows = FirefoxSession::windows(*json);
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1u);
    const std::vector<FirefoxSession::Tab>& tabs = windows->front().tabs;
    const FirefoxSession::Tab page{QStringLiteral("Devis Karvel — atelier"), QStringLiteral("file:///tmp/ctx-ff/page.html")};
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), page), tabs.end());
    EXPECT_EQ(FirefoxSession::match(*windows, QStringLiteral("Devis Karvel — atelier — Mozilla Firefox")),
              QStringList{QStringLiteral("file:///tmp/ctx-ff/page.html")});
}

TEST(FirefoxSession, RefusesWhatIsNoSessionOrTooLarge) {
    const QByteArray good = mozLz4(sessionJson({{{{QStringLiteral("A"), QStringLiteral("https://a.example/")}}, 1}}));
    FirefoxSession::Failure failure{};
    EXPECT_TRUE(FirefoxSession::decode(good, 1 << 20, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::none);

    EXPECT_FALSE(FirefoxSession::decode(QByteArray("{\"windows\":[]}"), 1 << 20, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::notSession);
    EXPECT_FALSE(FirefoxSession::decode(good, 16, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::tooLarge);
    // A size announced far beyond what the block holds: nothing is allocated for it.
    QByteArray huge = good;
    qToLittleEndian<quint32>(0xFFFFFFF0u, huge.data() + 8);
    EXPECT_FALSE(FirefoxSession::decode(huge, 64 << 20, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::tooLarge);
    // A cut or damaged block.
    EXPECT_FALSE(FirefoxSession::decode(good.left(good.size() - 5), 1 << 20, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::damaged);
    QByteArray wrongSize = good;
    qToLittleEndian<quint32>(quint32(good.size() * 4), wrongSize.data() + 8);
    EXPECT_FALSE(FirefoxSession::decode(wrongSize, 1 << 20, &failure));
    EXPECT_EQ(failure, FirefoxSession::Failure::damaged);

    EXPECT_FALSE(FirefoxSession::windows("[1, 2]"));
    EXPECT_FALSE(FirefoxSession::windows("{\"windows\": 3}"));
}

TEST(FirefoxSession, EveryTabOfEachWindow) {
    const QByteArray json = sessionJson({
        {{{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")},
          {QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis/12")}},
         2},
        {{{QString(), QStringLiteral("https://untitled.example/x")}}, 1},
        {{{QStringLiteral("Hors limites"), QStringLiteral("https://x.example/")}}, 5},
    });
    const auto windows = FirefoxSession::windows(json);
    ASSERT_TRUE(windows);
    using T = FirefoxSession::Tab;
    const T devis{QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis/12")};
    const T untitled{QStringLiteral("https://untitled.example/x"), QStringLiteral("https://untitled.example/x")};
    const std::vector<FirefoxSession::Window> expected = {
        {{T{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")}, devis}, {}, false, 2, devis, 1, 1},
        {{untitled}, {}, false, 1, untitled, 1, 1},
        {{T{QStringLiteral("Hors limites"), QStringLiteral("https://x.example/")}}, {}, false, 5}};
    EXPECT_EQ(*windows, expected);
    // Which window was in front the file does not say: no tab is.
    EXPECT_FALSE(FirefoxSession::frontTab(*windows));
}

// The tab in front: the selected tab of the window Firefox says it had in
// front, else of the only window open.
TEST(FirefoxSession, TabInFrontOfTheWindowInFront) {
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")};
    const TabSpec boite{QStringLiteral("Boîte (3)"), QStringLiteral("https://courrier.example/boite")};
    const TabSpec devis{QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis")};
    using F = FirefoxSession::FrontTab;
    const struct {
        const char* name;
        QByteArray json;
        std::optional<F> front;
    } cases[] = {
        {"the second window in front",
         sessionWithHistory({{{{{accueil}, 1}, {{boite}, 1}}, 2}, {{{{devis}, 1}}, 1}}, {}, 2),
         F{1, 1, devis.url, devis.title, 1, 1}},
        {"the first window in front, its second tab",
         sessionWithHistory({{{{{accueil}, 1}, {{devis, boite}, 2}}, 2}, {{{{devis}, 1}}, 1}}, {}, 1),
         F{0, 2, boite.url, boite.title, 2, 2}},
        {"one window, not said", sessionWithHistory({{{{{accueil}, 1}, {{boite}, 1}}, 2}}),
         F{0, 2, boite.url, boite.title, 1, 1}},
        {"two windows, not said", sessionWithHistory({{{{{accueil}, 1}}, 1}, {{{{devis}, 1}}, 1}}), std::nullopt},
        // A window closed lately is not open.
        {"one window open, one closed",
         sessionWithHistory({{{{{accueil}, 1}}, 1}}, {{{{{devis}, 1}}, 1}}),
         F{0, 1, accueil.url, accueil.title, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto windows = FirefoxSession::windows(c.json);
        ASSERT_TRUE(windows);
        EXPECT_EQ(FirefoxSession::frontTab(*windows), c.front);
    }
}

// A page the user left before Firefox wrote the session (navigated away in
// its tab, or closed the tab) is there only as an earlier entry of the tab's
// history or in the window's closed tabs: the pages left, matched apart.
TEST(FirefoxSession, PagesLeftAreTheOtherEntriesOfEachTabAndTheClosedTabs) {
    using T = FirefoxSession::Tab;
    const T accueil{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")};
    const T coffre{QStringLiteral("Coffre Hetre 1188"), QStringLiteral("https://espace.banque-arvel.fr/coffre")};
    const T devis{QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis")};
    const T ferme{QStringLiteral("Fermé"), QStringLiteral("https://ferme.example/")};
    const T sansTitre{QStringLiteral("https://sans-titre.example/"), QStringLiteral("https://sans-titre.example/")};
    const auto windows = FirefoxSession::windows(sessionWithHistory({
        {{{{{accueil.title, accueil.url}, {coffre.title, coffre.url}, {devis.title, devis.url}}, 3}},
         1,
         {{{{ferme.title, ferme.url}, {QString(), sansTitre.url}}, 1}}},
        // Only closed tabs left: the window still tells them.
        {{}, 1, {{{{coffre.title, coffre.url}}, 1}}},
    }));
    ASSERT_TRUE(windows);
    const std::vector<FirefoxSession::Window> expected = {
        {{devis}, {accueil, coffre, ferme, sansTitre}, false, 1, devis, 3, 3, {}, {ferme}},
        {{}, {coffre}, false, 1, {}, 0, 0, {}, {coffre}}};
    EXPECT_EQ(*windows, expected);

    const QString left = QStringLiteral("Coffre Hetre 1188 — Mozilla Firefox");
    EXPECT_EQ(FirefoxSession::match(*windows, left), QStringList());
    EXPECT_EQ(FirefoxSession::matchLeft(*windows, left), QStringList{coffre.url});
    EXPECT_EQ(FirefoxSession::matchLeft(*windows, QStringLiteral("Devis — Mozilla Firefox")), QStringList());
    EXPECT_EQ(FirefoxSession::matchLeft(*windows, QStringLiteral("Coffre — Mozilla Firefox")), QStringList());
}

TEST(FirefoxSession, WindowTitleGivesEveryTabShowingIt) {
    using T = FirefoxSession::Tab;
    // The file names the first tab of each window as selected; the user may
    // have switched tabs since without Firefox writing it again.
    const std::vector<FirefoxSession::Window> windows = {
        {{T{QStringLiteral("Devis Karvel"), QStringLiteral("https://app.karvel.fr/devis")},
          T{QStringLiteral("Planning"), QStringLiteral("https://app.karvel.fr/planning")},
          T{QStringLiteral("Boîte de réception"), QStringLiteral("https://mail.example/inbox")}}},
        {{T{QStringLiteral("Notes - brouillon"), QStringLiteral("https://notes.example/1")},
          T{QStringLiteral("Boîte de réception"), QStringLiteral("https://mail.example/other")},
          T{QStringLiteral("Documentation"), QStringLiteral("https://docs.example/")},
          T{QStringLiteral("Documentation"), QStringLiteral("https://docs.example/")}}},
    };
    const struct {
        const char* title;
        QStringList urls;
    } cases[] = {
        {"Devis Karvel — Mozilla Firefox", {QStringLiteral("https://app.karvel.fr/devis")}},
        {"Devis Karvel - Mozilla Firefox", {QStringLiteral("https://app.karvel.fr/devis")}},
        {"Devis Karvel — Firefox ESR", {QStringLiteral("https://app.karvel.fr/devis")}},
        {"Devis Karvel", {QStringLiteral("https://app.karvel.fr/devis")}},
        {"Notes - brouillon — Mozilla Firefox", {QStringLiteral("https://notes.example/1")}},
        // A tab in front that the file does not call selected.
        {"Planning — Mozilla Firefox", {QStringLiteral("https://app.karvel.fr/planning")}},
        // The same page open twice: still one address.
        {"Documentation — Mozilla Firefox", {QStringLiteral("https://docs.example/")}},
        // Two tabs show the same page title at different addresses: both may be in front.
        {"Boîte de réception — Mozilla Firefox",
         {QStringLiteral("https://mail.example/inbox"), QStringLiteral("https://mail.example/other")}},
        // A title that differs (a tab opened since the last write).
        {"Devis Karvel v2 — Mozilla Firefox", {}},
        {"Devis Karvel — Autre navigateur", {}},
        {"Mozilla Firefox", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirefoxSession::match(windows, QString::fromUtf8(c.title)), c.urls) << c.title;
}

// A tab whose title only starts the window's is another page: the window may
// show a tab opened since Firefox last wrote its session (it writes 15 to 25
// seconds later), and the tab it starts says nothing of that one's site.
TEST(FirefoxSession, TabWhoseTitleOnlyStartsTheWindowsGivesNothing) {
    using T = FirefoxSession::Tab;
    const QString longReport = QStringLiteral("Compte rendu de chantier ") + QString(300, QLatin1Char('x'));
    const std::vector<FirefoxSession::Window> windows = {
        {{T{QStringLiteral("Brenol"), QStringLiteral("https://brenol.example/")},
          T{QStringLiteral("GitHub"), QStringLiteral("https://github.com/")},
          T{QStringLiteral("Note - Karvel"), QStringLiteral("https://notes.karvel.fr/")},
          T{QStringLiteral("Planning Karvel Ouest"), QStringLiteral("https://planning.karvel.fr/ouest")},
          T{QStringLiteral("Espace"), QStringLiteral("https://espace.karvel.fr/")},
          T{QStringLiteral("Compte rendu de chantier"), QStringLiteral("https://chantier.example/")},
          T{longReport, QStringLiteral("https://chantier.example/cr")}}},
        {{T{QStringLiteral("GitHub - org/repo"), QStringLiteral("https://github.com/org/repo")},
          T{QStringLiteral("Brenol - Devis"), QStringLiteral("https://devis.brenol.example/")}}},
    };
    const struct {
        const char* title;
        QStringList urls;
    } cases[] = {
        // Tabs opened since the last write: nothing until the file holds them.
        {"Brenol - Factures — Mozilla Firefox", {}},
        {"Brenol - Factures", {}},
        {"Note - Karvel - Suivi — Mozilla Firefox", {}},
        {"Planning Karvel Ouest - Semaine 12 — Mozilla Firefox", {}},
        {"Espace - Banque Zeta — Firefox ESR", {}},
        {"GitHub - org/issues — Mozilla Firefox", {}},
        // The whole title followed by the browser's own name, and nothing else.
        {"Brenol — Mozilla Firefox", {QStringLiteral("https://brenol.example/")}},
        {"Brenol - Devis — Mozilla Firefox", {QStringLiteral("https://devis.brenol.example/")}},
        {"Brenol - Devis", {QStringLiteral("https://devis.brenol.example/")}},
        {"Note - Karvel — Mozilla Firefox", {QStringLiteral("https://notes.karvel.fr/")}},
        {"GitHub - org/repo — Firefox ESR", {QStringLiteral("https://github.com/org/repo")}},
        {"GitHub — Mozilla Firefox", {QStringLiteral("https://github.com/")}},
        // The part Firefox shows of a title longer than 256 UTF-16 units; a tab
        // whose title only starts that part is another page.
        {"", {QStringLiteral("https://chantier.example/cr")}},
    };
    for (const auto& c : cases) {
        const QString title = *c.title ? QString::fromUtf8(c.title) : longReport.left(256) + QStringLiteral(" — Mozilla Firefox");
        EXPECT_EQ(FirefoxSession::match(windows, title), c.urls) << qPrintable(title);
    }
}

// Firefox shows the first 256 UTF-16 units of a longer page title; the
// session file keeps it whole. The file and the window titles are those a
// real Firefox ESR wrote and showed for these tabs, in their order: a pair
// cut in two shows as U+FFFD, a space left at the cut goes, no ellipsis.
TEST(FirefoxSession, WindowTitlesARealFirefoxShowedForLongAndExtendedTitles) {
    QFile session(QStringLiteral(ORVALIE_PLATFORM_TEST_DATA "/firefox-long-titles.jsonlz4"));
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> json = FirefoxSession::decode(session.readAll(), 1 << 20);
    ASSERT_TRUE(json);
    const auto windows = FirefoxSession::windows(*json);
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1u);
    QFile shown(QStringLiteral(ORVALIE_PLATFORM_TEST_DATA "/firefox-window-titles.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QStringList titles = QString::fromUtf8(shown.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::vector<FirefoxSession::Tab>& tabs = windows->front().tabs;
    ASSERT_EQ(qsizetype(tabs.size()), titles.size());
    for (std::size_t i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(FirefoxSession::match(*windows, titles[qsizetype(i)]), QStringList{tabs[i].url})
            << "tab " << i << ", " << tabs[i].title.size() << " UTF-16 units";
}

TEST(FirefoxSession, LongTitlesAlikeInTheShownPartGiveBoth) {
    using T = FirefoxSession::Tab;
    const QString start = QString(256, QLatin1Char('a'));
    const std::vector<FirefoxSession::Window> windows = {
        {{T{start + QStringLiteral(" un"), QStringLiteral("https://a.example/1")},
          T{start + QStringLiteral(" deux"), QStringLiteral("https://a.example/2")}}}};
    EXPECT_EQ(FirefoxSession::match(windows, start + QStringLiteral(" — Mozilla Firefox")),
              (QStringList{QStringLiteral("https://a.example/1"), QStringLiteral("https://a.example/2")}));
    // A window that shows the whole title still gives its tab alone.
    EXPECT_EQ(FirefoxSession::match(windows, start + QStringLiteral(" deux — Mozilla Firefox")),
              QStringList{QStringLiteral("https://a.example/2")});
}

TEST(FirefoxSession, ProfilesOfTheIniFile) {
    const QByteArray ini = "[Install4F96D1932A9F858E]\nDefault=abc.default-esr\nLocked=1\n\n"
                           "[Profile1]\nName=default\nIsRelative=1\nPath=xyz.default\nDefault=1\n\n"
                           "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\n\n"
                           "[Profile2]\nName=ailleurs\nIsRelative=0\nPath=/srv/profils/travail\n\n"
                           "[General]\nStartWithLastProfile=1\nVersion=2\n";
    EXPECT_EQ(FirefoxSession::profilesOf(ini, QStringLiteral("/home/lea/.mozilla/firefox")),
              (QStringList{QStringLiteral("/home/lea/.mozilla/firefox/xyz.default"),
                           QStringLiteral("/home/lea/.mozilla/firefox/abc.default-esr"),
                           QStringLiteral("/srv/profils/travail")}));
}

TEST(FirefoxSession, LockNamesTheOwningProcess) {
    QTemporaryDir dir;
    EXPECT_FALSE(FirefoxSession::lockOwner(dir.path()));
    ASSERT_EQ(::symlink("127.0.0.1:+31581", QFile::encodeName(dir.filePath(QStringLiteral("lock"))).constData()), 0);
    EXPECT_EQ(FirefoxSession::lockOwner(dir.path()), 31581);
}

// ---- the reader, on files of a temporary home folder ---------------------------------

namespace {
struct TempHome {
    QTemporaryDir dir;
    LinuxWindowDetails::Places places() const {
        LinuxWindowDetails::Places p;
        p.home = dir.path();
        p.dataHome = dir.filePath(QStringLiteral(".local/share"));
        p.configHome = dir.filePath(QStringLiteral(".config"));
        return p;
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
};

// The addresses the reader gives for a Firefox window.
QStringList askTabs(LinuxWindowDetails& details, qint64 pid, const QString& title) {
    bool answered = false;
    QStringList value;
    details.firefoxTab(pid, title, {}, [&](const QStringList& v) {
        answered = true;
        value = v;
    });
    EXPECT_FALSE(answered) << "answers come after the call returned";
    EXPECT_TRUE(waitFor([&] { return answered; }));
    return value;
}

std::optional<QString> ask(LinuxWindowDetails& details, bool tab, qint64 pid, const QString& title) {
    if (tab) {
        const QStringList addresses = askTabs(details, pid, title);
        EXPECT_LE(addresses.size(), 1) << qPrintable(addresses.join(QLatin1Char(' ')));
        return addresses.isEmpty() ? std::nullopt : std::optional(addresses.front());
    }
    bool answered = false;
    std::optional<QString> value;
    details.document(pid, title, [&](const std::optional<QString>& v) {
        answered = true;
        value = v;
    });
    EXPECT_FALSE(answered) << "answers come after the call returned";
    EXPECT_TRUE(waitFor([&] { return answered; }));
    return value;
}
}

TEST(LinuxWindowDetails, DocumentThisProcessHoldsOpen) {
    TempHome home;
    const QString document = home.path(QStringLiteral("Clients/Karvel/Devis Karvel.txt"));
    writeFile(document, "devis");
    QFile held(document);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    LinuxWindowDetails details(home.places());
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_EQ(ask(details, false, self, QStringLiteral("Devis Karvel.txt - Mousepad")), document);
    EXPECT_EQ(ask(details, false, self, QStringLiteral("Sans titre - Mousepad")), std::nullopt);
    held.close();
    EXPECT_EQ(ask(details, false, self, QStringLiteral("Devis Karvel.txt - Mousepad")), std::nullopt);
}

TEST(LinuxWindowDetails, RecentDocumentsAreReadAgainWhenTheListChanges) {
    TempHome home;
    const QString first = home.path(QStringLiteral("Clients/plan.txt"));
    const QString second = home.path(QStringLiteral("Archives/plan.txt"));
    writeFile(first, "1");
    writeFile(second, "2");
    const auto list = [](const QString& path, const char* when) {
        return QStringLiteral("<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"%1\" added=\"%2\" "
                              "modified=\"%2\" visited=\"%2\"/></xbel>")
            .arg(QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()), QString::fromUtf8(when))
            .toUtf8();
    };
    const QString xbel = home.path(QStringLiteral(".local/share/recently-used.xbel"));
    writeFile(xbel, list(first, "2026-03-02T10:00:00Z"));
    LinuxWindowDetails details(home.places());
    const qint64 self = QCoreApplication::applicationPid();
    EXPECT_EQ(ask(details, false, self, QStringLiteral("plan.txt - Mousepad")), first);
    // Rewritten with another size: read again.
    writeFile(xbel, list(second, "2026-03-02T11:00:00.123456Z"));
    EXPECT_EQ(ask(details, false, self, QStringLiteral("plan.txt - Mousepad")), second);
}

// LibreOffice's history has no dates: its entries date from when the file was
// written. Of one file name in both lists, the latest used wins.
TEST(LinuxWindowDetails, RecentDocumentsOfBothListsTakeTheLatestUsed) {
    const double now = double(QDateTime::currentSecsSinceEpoch());
    const struct {
        const char* name;
        double xbelUsed;       // seconds before now
        double officeWritten;  // seconds before now
        bool office;           // LibreOffice's entry wins
    } cases[] = {
        {"used later in the freedesktop list", 3600, 86400, false},
        {"used later in LibreOffice's history", 86400, 3600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString listed = home.path(QStringLiteral("Clients/plan.odt"));
        const QString kept = home.path(QStringLiteral("Archives/plan.odt"));
        writeFile(listed, "1");
        writeFile(kept, "2");
        const QString when =
            QDateTime::fromSecsSinceEpoch(qint64(now - c.xbelUsed), QTimeZone::utc()).toString(Qt::ISODate);
        writeFile(home.path(QStringLiteral(".local/share/recently-used.xbel")),
                  QStringLiteral("<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"%1\" added=\"%2\" "
                                 "modified=\"%2\" visited=\"%2\"/></xbel>")
                      .arg(QString::fromUtf8(QUrl::fromLocalFile(listed).toEncoded()), when)
                      .toUtf8());
        const QString xcu = home.path(QStringLiteral(".config/libreoffice/4/user/registrymodifications.xcu"));
        writeFile(xcu, QStringLiteral("<?xml version=\"1.0\"?><oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">"
                                      "<item oor:path=\"/org.openoffice.Office.Histories/Histories/"
                                      "org.openoffice.Office.Histories:HistoryInfo['PickList']/OrderList/"
                                      "org.openoffice.Office.Histories:HistoryOrder['0']\"><prop oor:name=\"HistoryItemRef\">"
                                      "<value>%1</value></prop></item></oor:items>")
                           .arg(QString::fromUtf8(QUrl::fromLocalFile(kept).toEncoded()))
                           .toUtf8());
        QFile written(xcu);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(QDateTime::fromSecsSinceEpoch(qint64(now - c.officeWritten)),
                                        QFileDevice::FileModificationTime));
        written.close();
        LinuxWindowDetails details(home.places());
        EXPECT_EQ(ask(details, false, QCoreApplication::applicationPid(), QStringLiteral("plan.odt - LibreOffice Writer")),
                  c.office ? kept : listed);
    }
}

namespace {
// A /proc of its own: each process's stat line, children, open files and folder.
struct FakeProc {
    QTemporaryDir dir;
    void process(int pid, int ppid, int pgrp, int tty, int tpgid, const char* command, const QString& children) {
        const QString folder = dir.filePath(QString::number(pid));
        writeFile(folder + QStringLiteral("/stat"), QStringLiteral("%1 (%2) S %3 %4 %5 %6 %7 4194304 0 0")
                                                        .arg(pid)
                                                        .arg(QString::fromUtf8(command))
                                                        .arg(ppid)
                                                        .arg(pgrp)
                                                        .arg(21)
                                                        .arg(tty)
                                                        .arg(tpgid)
                                                        .toUtf8());
        writeFile(folder + QStringLiteral("/task/%1/children").arg(pid), children.toUtf8());
        QDir().mkpath(folder + QStringLiteral("/fd"));
    }
    void link(const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(at)).constData()), 0)
            << qPrintable(at);
    }
    void holds(int pid, int fd, const QString& file) { link(file, QStringLiteral("%1/fd/%2").arg(pid).arg(fd)); }
    void release(int pid, int fd) { QFile::remove(dir.filePath(QStringLiteral("%1/fd/%2").arg(pid).arg(fd))); }
    void folder(int pid, const QString& path) { link(path, QStringLiteral("%1/cwd").arg(pid)); }
};
}

TEST(LinuxWindowDetails, DocumentOfTheProgramInFrontOfTheTerminal) {
    TempHome home;
    const QString plan = home.path(QStringLiteral("Clients/Karvel/plan.txt"));
    const QString swap = home.path(QStringLiteral("Clients/Karvel/.plan.txt.swp"));
    writeFile(plan, "plan");
    writeFile(swap, "swap");
    // A /proc where the terminal 20 serves the shell 21 on pts/3 (tty_nr
    // 34819), in whose foreground vim (40) holds its swap file open.
    FakeProc proc;
    proc.process(20, 1, 20, 0, -1, "gnome-terminal-", QStringLiteral("21 "));
    proc.process(21, 20, 21, 34819, 40, "bash", QStringLiteral("40 "));
    proc.process(40, 21, 40, 34819, 40, "vim", QString());
    proc.holds(40, 4, swap);
    LinuxWindowDetails::Places places = home.places();
    places.procRoot = proc.dir.path();
    LinuxWindowDetails details(places);

    // Neovim's title gives the folder relative to its own: the swap file tells.
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("plan.txt (.) - NVIM")), plan);
    proc.release(40, 4);
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("plan.txt (.) - NVIM")), std::nullopt);
    // Without a swap file, the folder vim's title names, when it exists.
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("plan.txt + (~/Clients/Karvel) - VIM")), plan);
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("plan.txt (~/Clients/Orsay) - VIM")), std::nullopt);
    EXPECT_EQ(ask(details, false, 20, QStringLiteral(".bashrc (~) - VIM")), std::nullopt);
}

// vim without 'title' leaves the shell's "user@host: ~/folder" as the
// terminal's title: the swap file held in the terminal's foreground names the
// document. The terminal emulator 20 serves two terminals: shell 21 on pts/3
// in ~/Clients/Other, with vim (40) in front; shell 22 on pts/4 in
// ~/Clients/Brenol, itself in front, with a job (50) in the background.
TEST(LinuxWindowDetails, DocumentOfTheSwapFileHeldInFrontOfTheTerminal) {
    TempHome home;
    const QString notes = home.path(QStringLiteral("Clients/Karvel/notes.txt"));
    const QString plan = home.path(QStringLiteral("Clients/Karvel/plan.txt"));
    const QString devis = home.path(QStringLiteral("Clients/Brenol/devis.txt"));
    for (const QString& f : {notes, plan, devis})
        writeFile(f, "texte");
    const auto swapBeside = [&](const QString& document) {
        const QString swap = QFileInfo(document).path() + QStringLiteral("/.") + QFileInfo(document).fileName() + QStringLiteral(".swp");
        writeFile(swap, "swap");
        return swap;
    };
    const QString other = home.path(QStringLiteral("Clients/Other"));
    QDir().mkpath(other);
    FakeProc proc;
    proc.process(20, 1, 20, 0, -1, "xfce4-terminal", QStringLiteral("21 22 "));
    proc.process(21, 20, 21, 34819, 40, "bash", QStringLiteral("40 "));
    proc.process(40, 21, 40, 34819, 40, "vim", QString());
    proc.process(22, 20, 22, 34820, 22, "bash", QStringLiteral("50 "));
    proc.process(50, 22, 50, 34820, 22, "vim", QString());
    proc.folder(21, other);
    proc.folder(22, home.path(QStringLiteral("Clients/Brenol")));
    proc.holds(40, 4, swapBeside(notes));
    // Not in front: the background job's swap file says nothing.
    proc.holds(50, 4, swapBeside(devis));
    LinuxWindowDetails::Places places = home.places();
    places.procRoot = proc.dir.path();
    LinuxWindowDetails details(places);

    const QString otherTitle = QStringLiteral("marie@poste: ~/Clients/Other");
    EXPECT_EQ(ask(details, false, 20, otherTitle), notes);
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("marie@poste: ~/Clients/Brenol")), std::nullopt);
    // A title that names neither terminal's folder: which one is in front is not known.
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("marie@poste: ~/Clients")), std::nullopt);

    // A second buffer's swap file: which one is shown is not known, unless the title tells.
    proc.holds(40, 5, swapBeside(plan));
    EXPECT_EQ(ask(details, false, 20, otherTitle), std::nullopt);
    EXPECT_EQ(ask(details, false, 20, QStringLiteral("plan.txt (~/Clients/Karvel) - VIM")), plan);
    proc.release(40, 5);

    // A swap name whose document is not there, or is no regular file.
    const QString gone = home.path(QStringLiteral("Clients/Karvel/.parti.txt.swp"));
    writeFile(gone, "swap");
    proc.holds(40, 6, gone);
    EXPECT_EQ(ask(details, false, 20, otherTitle), notes);
    proc.release(40, 4);
    EXPECT_EQ(ask(details, false, 20, otherTitle), std::nullopt);
    const QString folderSwap = home.path(QStringLiteral("Clients/.Karvel.swp"));
    writeFile(folderSwap, "swap");
    proc.holds(40, 7, folderSwap);
    EXPECT_EQ(ask(details, false, 20, otherTitle), std::nullopt);

    // With a single terminal, it is the one in front whatever its title.
    FakeProc single;
    single.process(30, 1, 30, 0, -1, "xterm", QStringLiteral("31 "));
    single.process(31, 30, 31, 34821, 41, "bash", QStringLiteral("41 "));
    single.process(41, 31, 41, 34821, 41, "vim", QString());
    single.holds(41, 4, swapBeside(devis));
    places.procRoot = single.dir.path();
    LinuxWindowDetails alone(places);
    EXPECT_EQ(ask(alone, false, 30, QStringLiteral("xterm")), devis);
}

// Debian's vim has no X11 support, so 'title' is off: the terminal keeps the
// title its shell gave ("user@host: ~/Clients/Other") while vim edits a file
// of another folder. Two terminals of this process, as two windows of one
// terminal emulator: one vim keeps its swap file beside the file (Debian's
// default 'directory'), the other in a "//" swap folder (as Neovim does).
TEST(LinuxWindowDetails, RealVimWithoutTitleGivesItsFileFromItsSwapFile) {
    TempHome temp;
    LinuxWindowDetails::Places places = temp.places();
    const QString home = QDir(places.home).canonicalPath();
    places.home = home;
    const QString notes = home + QStringLiteral("/Clients/Karvel/notes.txt");
    const QString devis = home + QStringLiteral("/Clients/Brenol/devis.txt");
    writeFile(notes, "notes\n");
    writeFile(devis, "devis\n");
    QDir().mkpath(home + QStringLiteral("/Clients/Other"));
    const QString swapFolder = home + QStringLiteral("/.local/state/vim/swap");
    QDir().mkpath(swapFolder);

    const VimInTerminal first(home, home + QStringLiteral("/Clients/Other"), {QStringLiteral("../Karvel/notes.txt")});
    const VimInTerminal second(home, home + QStringLiteral("/Clients/Brenol"),
                               {QStringLiteral("--cmd"), QStringLiteral("set directory=%1//").arg(swapFolder),
                                QStringLiteral("devis.txt")});
    ASSERT_GT(first.shell, 0);
    ASSERT_GT(first.vim, 0);
    ASSERT_GT(second.shell, 0);
    ASSERT_GT(second.vim, 0);
    ASSERT_TRUE(waitFor([&] { return first.holds(QStringLiteral("/Clients/Karvel/.notes.txt.swp")); }, 60000));
    const QString percentName = QString(devis).replace(QLatin1Char('/'), QLatin1Char('%')) + QStringLiteral(".swp");
    ASSERT_TRUE(waitFor([&] { return second.holds(QLatin1Char('/') + percentName); }, 60000));

    LinuxWindowDetails details(places);
    const qint64 emulator = QCoreApplication::applicationPid();
    EXPECT_EQ(ask(details, false, emulator, QStringLiteral("marie@poste: ~/Clients/Other")), notes);
    EXPECT_EQ(ask(details, false, emulator, QStringLiteral("marie@poste: ~/Clients/Brenol")), devis);
    EXPECT_EQ(ask(details, false, emulator, QStringLiteral("marie@poste: ~/Clients")), std::nullopt);
}

TEST(LinuxWindowDetails, FirefoxTabWaitsForTheNextWriteOfTheSession) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")),
              "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\nDefault=1\n");
    const QString session = home.path(QStringLiteral(".mozilla/firefox/abc.default-esr/sessionstore-backups/recovery.jsonlz4"));
    writeFile(session, mozLz4(sessionJson({{{{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")}}, 1}})));
    LinuxWindowDetails details(home.places());
    const qint64 firefox = 4242;
    EXPECT_EQ(ask(details, true, firefox, QStringLiteral("Accueil — Mozilla Firefox")), QStringLiteral("https://www.karvel.fr/"));

    // A tab chosen since the last write: the answer comes with the next one.
    bool answered = false;
    QStringList value;
    details.firefoxTab(firefox, QStringLiteral("Devis — Mozilla Firefox"), {}, [&](const QStringList& v) {
        answered = true;
        value = v;
    });
    waitFor([] { return false; }, 300);
    details.waitForReads();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    replaceSession(session, mozLz4(sessionJson({{{{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")},
                                                  {QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis")}},
                                                 2}})));
    EXPECT_TRUE(waitFor([&] { return answered; }));
    EXPECT_EQ(value, QStringList{QStringLiteral("https://app.karvel.fr/devis")});
}

// Pages at two addresses show the window's title: both come, for the recorder
// to judge. A title that no tab gives whole gets none once the reader gives up.
TEST(LinuxWindowDetails, FirefoxTabsOfOneTitleComeTogetherAndOthersGetNoneInTheEnd) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
    writeFile(home.path(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4")),
              mozLz4(sessionJson({{{{QStringLiteral("Même titre"), QStringLiteral("https://a.example/")}}, 1},
                                  {{{QStringLiteral("Même titre"), QStringLiteral("https://b.example/")}}, 1}})));
    LinuxWindowDetails details(home.places());
    details.tabPatience = 0;
    EXPECT_EQ(askTabs(details, 4242, QStringLiteral("Même titre — Mozilla Firefox")),
              (QStringList{QStringLiteral("https://a.example/"), QStringLiteral("https://b.example/")}));
    EXPECT_EQ(askTabs(details, 4242, QStringLiteral("Même titre - suite — Mozilla Firefox")), QStringList());
}

TEST(LinuxWindowDetails, DamagedSessionIsSkipped) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
    QByteArray damaged = mozLz4(sessionJson({{{{QStringLiteral("Accueil"), QStringLiteral("https://a.example/")}}, 1}}));
    damaged.chop(7);
    writeFile(home.path(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4")), damaged);
    LinuxWindowDetails details(home.places());
    details.tabPatience = 0;
    EXPECT_EQ(ask(details, true, 4242, QStringLiteral("Accueil — Mozilla Firefox")), std::nullopt);
}

TEST(LinuxWindowDetails, FirefoxProfileHeldByTheWindowsProcessComesFirst) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")),
              "[Profile0]\nIsRelative=1\nPath=travail\n\n[Profile1]\nIsRelative=1\nPath=perso\n");
    for (const char* name : {"travail", "perso"})
        writeFile(home.path(QStringLiteral(".mozilla/firefox/%1/sessionstore-backups/recovery.jsonlz4").arg(QLatin1String(name))),
                  mozLz4(sessionJson({{{{QStringLiteral("Accueil"),
                                         QStringLiteral("https://%1.example/").arg(QLatin1String(name))}},
                                       1}})));
    ASSERT_EQ(::symlink("127.0.0.1:+5151",
                        QFile::encodeName(home.path(QStringLiteral(".mozilla/firefox/perso/lock"))).constData()),
              0);
    LinuxWindowDetails details(home.places());
    details.tabPatience = 0;
    EXPECT_EQ(ask(details, true, 5151, QStringLiteral("Accueil — Mozilla Firefox")), QStringLiteral("https://perso.example/"));
    // A process no lock names: both profiles count, and they disagree.
    EXPECT_EQ(askTabs(details, 6000, QStringLiteral("Accueil — Mozilla Firefox")),
              (QStringList{QStringLiteral("https://travail.example/"), QStringLiteral("https://perso.example/")}));
}

// A tab switch (Ctrl+Tab) leaves the session file as it was: the tab in front
// gets its site at once all the same.
TEST(LinuxWindowDetails, FirefoxTabNotMarkedSelectedIsFoundAtOnce) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
    writeFile(home.path(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4")),
              mozLz4(sessionJson({{{{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")},
                                    {QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis")}},
                                   1}})));
    LinuxWindowDetails details(home.places());
    details.tabPatience = 0;
    EXPECT_EQ(ask(details, true, 4242, QStringLiteral("Devis — Mozilla Firefox")), QStringLiteral("https://app.karvel.fr/devis"));
}

// "GitHub" and "GitHub - org/repo" open together, and a page title longer
// than the window shows, read from the session file.
TEST(LinuxWindowDetails, FirefoxTabOfAnExtendedOrALongTitle) {
    TempHome home;
    writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
    const QString report = QStringLiteral("Compte rendu de chantier ") + QString(300, QLatin1Char('x'));
    writeFile(home.path(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4")),
              mozLz4(sessionJson({{{{QStringLiteral("GitHub"), QStringLiteral("https://github.com/")},
                                    {QStringLiteral("GitHub - org/repo"), QStringLiteral("https://github.com/org/repo")},
                                    {report, QStringLiteral("https://chantier.example/cr")}},
                                   1}})));
    LinuxWindowDetails details(home.places());
    details.tabPatience = 0;
    EXPECT_EQ(ask(details, true, 4242, QStringLiteral("GitHub - org/repo — Mozilla Firefox")),
              QStringLiteral("https://github.com/org/repo"));
    EXPECT_EQ(ask(details, true, 4242, QStringLiteral("GitHub — Mozilla Firefox")), QStringLiteral("https://github.com/"));
    EXPECT_EQ(ask(details, true, 4242, report.left(256) + QStringLiteral(" — Mozilla Firefox")),
              QStringLiteral("https://chantier.example/cr"));
}

namespace {
// A Firefox profile of the test's own, its session written as `before` and
// its history, on a fake clock set at the moment the window shows its title.
struct FirefoxOnClock {
    FakeClock clock{1792400000};
    const double shows = clock.now();
    TempHome home;
    const QString session = home.path(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4"));
    std::unique_ptr<FirefoxHistoryFile> history;
    explicit FirefoxOnClock(const QByteArray& before) {
        Clock::setShared(&clock);
        writeFile(home.path(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
        writeFile(session, mozLz4(before));
        history = std::make_unique<FirefoxHistoryFile>(home.path(QStringLiteral(".mozilla/firefox/p/places.sqlite")));
    }
    ~FirefoxOnClock() { Clock::setShared(nullptr); }
    // Every read asked so far, and those they asked, ended and answered.
    static void readsDone(LinuxWindowDetails& details) {
        for (int i = 0; i < 3; ++i) {
            details.waitForReads();
            QCoreApplication::processEvents();
        }
    }
};
}

// Generic titles ("Espace membre", "Mon compte") are shown by pages of many
// sites: a tab of one site showing the title does not tell that the window
// shows it. The visit Firefox records in its history as the page shows
// (within a second or so), or the tab in front at its next write, tells; until
// then several addresses come, the excluded site's among them when there is
// one. Session file and history of the test's own, on the fake clock.
TEST(LinuxWindowDetails, FirefoxTitleOfTwoSitesWaitsForTheVisitOrTheTabInFront) {
    const TabSpec alpha{QStringLiteral("Espace membre"), QStringLiteral("https://alpha.example/membre")};
    const TabSpec gamma{QStringLiteral("Espace membre"), QStringLiteral("https://gamma.example/espace")};
    const TabSpec beta{QStringLiteral("Espace membre"), QStringLiteral("https://beta.example/compte")};
    const TabSpec compte{QStringLiteral("Mon compte"), QStringLiteral("https://alpha.example/compte")};
    const TabSpec banque{QStringLiteral("Mon compte"), QStringLiteral("https://espace.banque-arvel.fr/compte")};
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://alpha.example/")};
    const TabSpec devis{QStringLiteral("Devis"), QStringLiteral("https://docs.karvel.fr/devis")};
    // An excluded site's unread counter, its title moving on every few seconds.
    const QString messages = QStringLiteral("https://espace.banque-arvel.fr/messages");
    const TabSpec messages4{QStringLiteral("Messages (4)"), messages};
    const TabSpec messages6{QStringLiteral("Messages (6)"), messages};
    const auto tabs = [](const std::vector<TabSpec>& pages, int selected) { return sessionJson({{pages, selected}}); };
    // Visits are seconds from the window showing the title; none: an old visit.
    struct Visit {
        TabSpec page;
        std::optional<double> at;
    };
    struct Step {
        double at;                  // seconds after the window showed the title
        std::vector<Visit> visits;  // recorded then
        QByteArray write = {};      // then Firefox writes this
    };
    const struct {
        const char* name;
        QByteArray before;  // the session when the window shows the title
        std::vector<Visit> history;
        QString title;
        std::vector<Step> steps;
        std::vector<QStringList> answers;
    } cases[] = {
        {"a new tab of another site, its visit recorded",
         tabs({alpha}, 1),
         {{alpha, std::nullopt}, {gamma, -2}},
         alpha.title,
         {},
         {{gamma.url}}},
        {"a new tab of another site, its visit recorded a second later",
         tabs({alpha}, 1),
         {{alpha, std::nullopt}},
         alpha.title,
         {{1, {{gamma, -2}}}},
         {{gamma.url}}},
        {"left by Back, another site's page of that title in the tab's history",
         sessionWithHistory({{{{{alpha, accueil}, 2}}, 1}}),
         {{alpha, std::nullopt}, {accueil, std::nullopt}, {beta, -3}},
         alpha.title,
         {{5, {}}, {15, {{devis, 7}}, sessionWithHistory({{{{{alpha, accueil, devis}, 3}}, 1}})}},
         {{beta.url}}},
        {"a tab switch, no visit: the tab in front at the next write",
         tabs({alpha, gamma, devis}, 3),
         {{alpha, std::nullopt}, {gamma, std::nullopt}},
         alpha.title,
         {{15, {}, tabs({alpha, gamma, devis}, 2)}},
         {{alpha.url, gamma.url}, {gamma.url}}},
        {"an excluded site's page, a normal tab of that title",
         tabs({compte}, 1),
         {{compte, std::nullopt}, {banque, -1}},
         compte.title,
         {},
         {{banque.url}}},
        {"an excluded site's page, its visit recorded a second later",
         tabs({compte}, 1),
         {{compte, std::nullopt}},
         compte.title,
         {{1, {{banque, -1}}}},
         {{banque.url}}},
        // Which tab the window shows nothing tells: the excluded one may be it.
        {"two tabs of that title, one excluded, no visit",
         tabs({compte, banque, devis}, 3),
         {},
         compte.title,
         {{15, {}, tabs({compte, banque, devis}, 1)}},
         {{compte.url, banque.url}}},
        // The title lived between two writes, the write before showed the page
        // before it, and the history holds the counter's title before.
        {"an excluded site's counter, only the next write showing it, numbers moved on",
         tabs({devis}, 1),
         {{messages4, -10}},
         QStringLiteral("Messages (5)"),
         {{15, {}, tabs({messages6}, 1)}},
         {{messages}}},
        {"a title one site shows: that site at once",
         tabs({alpha, accueil}, 2),
         {{alpha, std::nullopt}, {accueil, -4}},
         alpha.title,
         {},
         {{alpha.url}}},
    };
    const auto excluded = [](const QString& address) {
        return QUrl(address).host().endsWith(QLatin1String("banque-arvel.fr"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirefoxOnClock firefox(c.before);
        auto& clock = firefox.clock;
        const double shows = firefox.shows;
        const auto record = [&](const std::vector<Visit>& visits) {
            for (const Visit& v : visits)
                firefox.history->visit(v.page, v.at ? std::optional(shows + *v.at) : std::optional(shows - 3600));
        };
        record(c.history);
        {
            LinuxWindowDetails details(firefox.home.places());
            std::vector<std::string> answers;
            const auto text = [](const QStringList& a) { return a.join(QLatin1Char(' ')).toStdString(); };
            details.firefoxTab(4242, c.title + QStringLiteral(" — Mozilla Firefox"), excluded,
                               [&](const QStringList& a) { answers.push_back(text(a)); });
            const auto readsDone = [&] { FirefoxOnClock::readsDone(details); };
            readsDone();
            for (const Step& step : c.steps) {
                clock.advance(shows + step.at - clock.now());
                record(step.visits);
                readsDone();
                if (!step.write.isEmpty()) {
                    replaceSession(firefox.session, mozLz4(step.write));
                    // The reader's next look at the session.
                    clock.advance(5);
                    readsDone();
                }
            }
            // Within the reader's wait, then past it.
            clock.advance(20);
            readsDone();
            clock.advance(60);
            readsDone();
            std::vector<std::string> expected;
            for (const QStringList& a : c.answers)
                expected.push_back(text(a));
            EXPECT_EQ(answers, expected);
        }
    }
}

// Once answered, the window in front is followed: its page may go to another
// site under the same title (an address typed, another tab, Back). A visit of
// that title on another site, or a session write showing such a page in
// front, tells the new page and since when; a visit of that site or of
// another title tells nothing. Session file and history of the test's own,
// on the fake clock.
TEST(LinuxWindowDetails, FollowedWindowTellsWhenItsPageGoesToAnotherSite) {
    const TabSpec delta{QStringLiteral("Mon compte"), QStringLiteral("https://delta.example/compte")};
    const TabSpec deltaAgain{QStringLiteral("Mon compte"), QStringLiteral("https://delta.example/compte?onglet=2")};
    const TabSpec epsilon{QStringLiteral("Mon compte"), QStringLiteral("https://epsilon.example/moi")};
    const TabSpec banque{QStringLiteral("Mon compte"), QStringLiteral("https://espace.banque-arvel.fr/compte")};
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://delta.example/")};
    const auto tabs = [](const std::vector<TabSpec>& pages, int selected) { return sessionJson({{pages, selected}}); };
    struct Step {
        double at;                   // seconds after the window showed the title
        std::vector<TabSpec> visits;  // recorded then
        QByteArray write = {};       // then Firefox writes this
        bool unfollow = false;       // the window left the front first
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> changes;  // address @ seconds after the window showed the title
    } cases[] = {
        {"a visit of the title on another site", {{3, {epsilon}}}, {"https://epsilon.example/moi @3"}},
        {"a visit of the title on an excluded site", {{3, {banque}}}, {"https://espace.banque-arvel.fr/compte @3"}},
        {"a write showing another site's page of the title in front",
         {{4, {}, tabs({delta, epsilon}, 2)}},
         {"https://epsilon.example/moi @5"}},
        {"one tab going from one site to the other and back",
         {{10, {epsilon}}, {20, {delta}}, {30, {epsilon}}},
         {"https://epsilon.example/moi @10", "https://delta.example/compte @20", "https://epsilon.example/moi @30"}},
        {"a write that still shows the page before a visit's", {{3, {epsilon}, tabs({accueil, delta}, 2)}},
         {"https://epsilon.example/moi @3"}},
        // Firefox writes a new tab up to 25 s after it opened: a write that
        // holds the page visited nowhere may be from before it, until the wait
        // for a new tab went by.
        {"another tab shown by a write that does not hold the page visited yet",
         {{3, {epsilon}}, {25, {}, tabs({accueil, delta, banque}, 3)}},
         {"https://epsilon.example/moi @3"}},
        {"another tab shown by a write past the wait for a new tab",
         {{3, {epsilon}}, {50, {}, tabs({accueil, delta, banque}, 3)}},
         {"https://epsilon.example/moi @3", "https://espace.banque-arvel.fr/compte @55"}},
        // The page visited again stands before the tab's page in a write from
        // before the visit: the tab showed it before, as the window did.
        {"another page of the tab shown by a write from before the page visited again",
         {{3, {epsilon}}, {25, {}, sessionWithHistory({{{{{epsilon, banque}, 2}}, 1}})}},
         {"https://epsilon.example/moi @3"}},
        {"another tab shown by a write that holds the page visited among those left",
         {{3, {epsilon}}, {25, {}, sessionWithHistory({{{{{accueil, epsilon}, 1}, {{delta}, 1}, {{banque}, 1}}, 3}})}},
         {"https://epsilon.example/moi @3", "https://espace.banque-arvel.fr/compte @30"}},
        // The write before a visit's page was in its history showed it in a
        // new tab; the history told it after. Back to the first tab then.
        {"a new tab's page written before its visit, then the tab before",
         {{3, {banque}},
          {10, {}, tabs({accueil, banque, epsilon}, 3)},
          {16, {epsilon}},
          {25, {}, tabs({accueil, banque, epsilon}, 2)}},
         {"https://espace.banque-arvel.fr/compte @3", "https://epsilon.example/moi @15",
          "https://espace.banque-arvel.fr/compte @30"}},
        // The write shows the page visited, in the tab left for another.
        {"another tab shown by the first write after a visit",
         {{3, {epsilon}}, {8, {}, tabs({accueil, epsilon, banque}, 3)}},
         {"https://epsilon.example/moi @3", "https://espace.banque-arvel.fr/compte @10"}},
        {"an address typed, then Back before the next write",
         {{3, {epsilon}}, {8, {}, sessionWithHistory({{{{{accueil}, 1}, {{delta, epsilon}, 1}}, 2}})}},
         {"https://epsilon.example/moi @3", "https://delta.example/compte @10"}},
        {"Back in that tab, shown by the next write",
         {{3, {epsilon}, sessionWithHistory({{{{{accueil}, 1}, {{delta, epsilon}, 2}}, 2}})},
          {13, {}, sessionWithHistory({{{{{accueil}, 1}, {{delta, epsilon}, 1}}, 2}})}},
         {"https://epsilon.example/moi @3", "https://delta.example/compte @15"}},
        {"a visit of the title on the same site", {{3, {deltaAgain}}}, {}},
        {"a visit of another title", {{3, {accueil}}}, {}},
        {"a write showing the same page in front", {{4, {}, tabs({accueil, delta}, 2)}}, {}},
        {"a write showing another title in front", {{4, {}, tabs({delta, accueil}, 2)}}, {}},
        {"a visit once unfollowed", {{3, {epsilon}, {}, true}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Firefox wrote the session as the window showed delta's page.
        FirefoxOnClock firefox(tabs({accueil, delta}, 2));
        auto& clock = firefox.clock;
        const double shows = firefox.shows;
        FirefoxHistoryFile& history = *firefox.history;
        const QString& session = firefox.session;
        history.visit(accueil, shows - 3600);
        history.visit(epsilon, shows - 3600);
        // The address typed: its visit tells the window's page at once.
        history.visit(delta, shows - 1);
        {
            LinuxWindowDetails details(firefox.home.places());
            const QString title = delta.title + QStringLiteral(" — Mozilla Firefox");
            std::vector<QStringList> answers;
            std::vector<std::string> changes;
            details.followFirefoxPage(4242, title, [&](const WindowDetails::PageInFront& page) {
                changes.push_back(page.address.toStdString() + " @" + std::to_string(int(std::lround(page.since - shows))));
            });
            details.firefoxTab(4242, title, {}, [&](const QStringList& a) { answers.push_back(a); });
            const auto readsDone = [&] { FirefoxOnClock::readsDone(details); };
            readsDone();
            EXPECT_EQ(answers, std::vector<QStringList>{{delta.url}});
            for (const Step& step : c.steps) {
                clock.advance(shows + step.at - clock.now());
                if (step.unfollow)
                    details.unfollowFirefoxPage();
                for (const TabSpec& page : step.visits)
                    history.visit(page, shows + step.at);
                readsDone();
                if (!step.write.isEmpty()) {
                    replaceSession(session, mozLz4(step.write));
                    // The reader's next look at the session.
                    clock.advance(5);
                    readsDone();
                }
            }
            clock.advance(60);
            readsDone();
            EXPECT_EQ(changes, c.changes);
            EXPECT_EQ(answers, std::vector<QStringList>{{delta.url}}) << "a change is no answer for the row before";
        }
    }
}

// Newer Firefox keeps a new user's profiles under $XDG_CONFIG_HOME
// (Debian 12's firefox-esr among them); older users keep ~/.mozilla/firefox.
TEST(LinuxWindowDetails, FirefoxSessionsOfTheXdgFolderAndOfTheOlderOne) {
    const auto addProfile = [](const TempHome& home, const QString& place, const QString& title, const QString& url) {
        writeFile(home.path(place + QStringLiteral("/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
        writeFile(home.path(place + QStringLiteral("/p/sessionstore-backups/recovery.jsonlz4")),
                  mozLz4(sessionJson({{{{title, url}}, 1}})));
    };
    const QString xdg = QStringLiteral(".config/mozilla/firefox");
    const QString older = QStringLiteral(".mozilla/firefox");
    {
        TempHome home;
        addProfile(home, xdg, QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/"));
        LinuxWindowDetails details(home.places());
        details.tabPatience = 0;
        EXPECT_EQ(ask(details, true, 4242, QStringLiteral("Accueil — Firefox ESR")), QStringLiteral("https://www.karvel.fr/"));
        const WindowDetails::FirefoxSessions sessions = details.firefoxSessions();
        EXPECT_EQ(sessions.places, QStringList{home.path(xdg)});
        EXPECT_TRUE(sessions.profilesFound);
        EXPECT_TRUE(sessions.sessionFound);
    }
    {
        TempHome home;
        addProfile(home, xdg, QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/"));
        addProfile(home, older, QStringLiteral("Devis"), QStringLiteral("https://app.karvel.fr/devis"));
        LinuxWindowDetails details(home.places());
        details.tabPatience = 0;
        EXPECT_EQ(ask(details, true, 4242, QStringLiteral("Accueil — Firefox ESR")), QStringLiteral("https://www.karvel.fr/"));
        EXPECT_EQ(ask(details, true, 4242, QStringLiteral("Devis — Firefox ESR")), QStringLiteral("https://app.karvel.fr/devis"));
        EXPECT_EQ(details.firefoxSessions().places, (QStringList{home.path(xdg), home.path(older)}));
    }
    {
        // A profile without a session yet, and no profile at all.
        TempHome home;
        writeFile(home.path(xdg + QStringLiteral("/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
        LinuxWindowDetails details(home.places());
        WindowDetails::FirefoxSessions sessions = details.firefoxSessions();
        EXPECT_EQ(sessions.places, QStringList{home.path(xdg)});
        EXPECT_TRUE(sessions.profilesFound);
        EXPECT_FALSE(sessions.sessionFound);
        QFile::remove(home.path(xdg + QStringLiteral("/profiles.ini")));
        sessions = details.firefoxSessions();
        EXPECT_FALSE(sessions.profilesFound);
        EXPECT_FALSE(sessions.sessionFound);
        ASSERT_EQ(sessions.places.size(), 4);
        EXPECT_EQ(sessions.places.mid(0, 2), (QStringList{home.path(xdg), home.path(older)}));
    }
}
