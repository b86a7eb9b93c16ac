#include "automation/URLCommands.h"
#include "capture/ActivityTracker.h"
#include "focus/FocusController.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ProjectStore.h"

#include <QLoggingCategory>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

constexpr double t0 = 1'800'000'000;

Project project(std::int64_t id, const QString& name, std::optional<std::int64_t> client = std::nullopt,
                bool archived = false) {
    Project p;
    p.id = id;
    p.name = name;
    p.clientID = client;
    p.archived = archived;
    return p;
}

class URLCommandsTest : public ::testing::Test {
protected:
    URLCommandsTest() : clock(t0), projects(nullptr), tracker(nullptr, platform) {
        Clock::setShared(&clock);
        projects.setClients({Client{1, QStringLiteral("Atelier Karvel")}, Client{2, QStringLiteral("Client A")},
                             Client{3, QStringLiteral("Client B")}});
        projects.setProjects({project(10, QStringLiteral("Lostec")), project(11, QStringLiteral("Refonte"), 1),
                              project(12, QStringLiteral("Site"), 3), project(13, QStringLiteral("Site"), 2),
                              project(14, QStringLiteral("Site vitrine Vardel")),
                              project(15, QStringLiteral("Vitrine"), std::nullopt, true),
                              project(16, QStringLiteral("Café")), project(17, QStringLiteral("Café crème"))});
    }
    ~URLCommandsTest() override { Clock::setShared(nullptr); }

    bool run(const QString& url, bool withTracker = true) {
        return URLCommands::handle(QUrl(url), projects, focus, withTracker ? &tracker : nullptr,
                                   [this](const QString& page) { opened << page; });
    }
    std::optional<std::int64_t> found(const std::optional<QString>& text) {
        const auto p = URLCommands::find(text, projects);
        return p ? std::optional(p->id) : std::nullopt;
    }
    std::optional<std::int64_t> activeID() const {
        const auto p = projects.activeProject();
        return p ? std::optional(p->id) : std::nullopt;
    }

    TemporarySettings settings;
    FakeClock clock;
    FakePlatform platform;
    ProjectStore projects;
    ActivityTracker tracker;
    FocusController focus;
    QStringList opened;
};

TEST_F(URLCommandsTest, FindsByExactNameLabelOrOnePartialMatch) {
    const struct {
        std::optional<QString> text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("vitrine"), 14},                     // the archived "Vitrine" is never a candidate
        {QStringLiteral("  refonte\t"), 11},                 // spaces and tabs trimmed, case ignored
        {QStringLiteral("\u00A0Lostec\u2003"), 10},          // any space separator is trimmed
        {QStringLiteral("Client A \u203A Site"), 13},        // the label picks the client's project
        {QStringLiteral("Site"), 12},                        // the first exact name in list order
        {QStringLiteral("cafe"), 16},                        // accents ignored on the exact pass
        {QStringLiteral("cafe cr"), std::nullopt},           // but not on the partial one
        {QStringLiteral("Karvel"), 11},                      // a part of the label
        {QStringLiteral("Atelier Karvel \u203A Refonte"), 11},
        {QStringLiteral("Vardel\n"), std::nullopt},          // line breaks are not trimmed
        {QStringLiteral("e"), std::nullopt},                 // ambiguous: never picks one
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.text), c.expected) << c.text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(URLCommandsTest, PartialTextNamingSeveralProjectsFindsNothing) {
    projects.setProjects({project(1, QStringLiteral("Site web")), project(2, QStringLiteral("Site mobile"))});
    EXPECT_EQ(found(QStringLiteral("Site")), std::nullopt);
}

TEST_F(URLCommandsTest, CommandsAndQueryTablesFollowTheirCaseRules) {
    const struct {
        const char* url;
        const char* command;
    } commands[] = {
        {"orvalie://focus/stop", "focus/stop"},   {"orvalie:///travailler", "travailler"},
        {"orvalie://travailler/", "travailler"},  {"orvalie://TRAVAILLER", "travailler"},
        {"orvalie://focus//stop", "focus//stop"}, {"orvalie:", ""},
    };
    for (const auto& c : commands)
        EXPECT_EQ(URLCommands::command(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.command)) << c.url;

    const auto table = URLCommands::queryTable(QUrl(QStringLiteral("orvalie://x?PROJET=Ab+c&projet=second&note&x=%C3%A9")));
    EXPECT_EQ(table.value(QStringLiteral("projet")), QStringLiteral("Ab+c"));
    EXPECT_TRUE(table.contains(QStringLiteral("note")));
    EXPECT_EQ(table.value(QStringLiteral("note")), QString());
    EXPECT_EQ(table.value(QStringLiteral("x")), QStringLiteral("é"));
}

TEST_F(URLCommandsTest, MinutesAreReadStrictly) {
    const struct {
        const char* text;
        std::optional<std::int64_t> focus;
        std::optional<double> pause;
    } cases[] = {
        {"25", 25, 25},
        {"+25", 25, 25},
        {"25.5", std::nullopt, 25.5},
        {"1,5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, 16},
        {"1e1", std::nullopt, 10},
        {"0", 0, 0},
        {"-5", -5, -5},
        {"1441", 1441, 1441},
        {"9223372036854775807", 9223372036854775807, 9223372036854775807.0},
        {"99999999999999999999", std::nullopt, 1e20},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLCommands::focusMinutes(QString::fromUtf8(c.text)), c.focus) << c.text;
        EXPECT_EQ(URLCommands::pauseMinutes(QString::fromUtf8(c.text)), c.pause) << c.text;
    }
}

TEST_F(URLCommandsTest, WorkSetsTheProjectAndItsNote) {
    EXPECT_TRUE(run(QStringLiteral("orvalie://travailler?projet=Lostec&note=Audit")));
    EXPECT_EQ(activeID(), 10);
    EXPECT_EQ(projects.activeNote(), QStringLiteral("Audit"));
    const auto since = projects.activeSince();

    clock.set(t0 + 60);
    // The same project keeps its start; without "note" the note stays; an empty one removes it.
    EXPECT_TRUE(run(QStringLiteral("ORVALIE://WORK?PROJECT=lostec")));
    EXPECT_EQ(projects.activeSince(), since);
    EXPECT_EQ(projects.activeNote(), QStringLiteral("Audit"));
    EXPECT_TRUE(run(QStringLiteral("orvalie://travailler?projet=Lostec&note=")));
    EXPECT_EQ(projects.activeNote(), std::nullopt);

    // Nothing found: nothing changes.
    EXPECT_FALSE(run(QStringLiteral("orvalie://travailler?projet=zzz&note=X")));
    EXPECT_FALSE(run(QStringLiteral("orvalie://travailler?projet=&project=Refonte")));
    EXPECT_FALSE(run(QStringLiteral("orvalie://travailler")));
    EXPECT_EQ(activeID(), 10);

    EXPECT_TRUE(run(QStringLiteral("orvalie://arreter")));
    EXPECT_EQ(activeID(), std::nullopt);
    EXPECT_TRUE(run(QStringLiteral("orvalie://stop")));
}

TEST_F(URLCommandsTest, FocusStartsAndStopsSessions) {
    EXPECT_TRUE(run(QStringLiteral("orvalie://focus?minutes=25&projet=refonte")));
    ASSERT_TRUE(focus.session());
    EXPECT_EQ(focus.session()->projectID, 11);
    EXPECT_EQ(focus.session()->plannedEnd, t0 + 1500);

    const struct {
        const char* url;
    } openEnded[] = {{"orvalie://focus"}, {"orvalie://focus?minutes=25.5"}, {"orvalie://focus?minutes="},
                     {"orvalie://focus?minutes=99999999999999999999&projet=zzz"},
                     {"orvalie://focus?minutes=9223372036854775807"}, {"orvalie://focus?minutes=-153722867280912930"}};
    for (const auto& c : openEnded) {
        EXPECT_TRUE(run(QString::fromUtf8(c.url))) << c.url;
        ASSERT_TRUE(focus.session()) << c.url;
        EXPECT_FALSE(focus.session()->plannedEnd) << c.url;
        EXPECT_FALSE(focus.session()->projectID) << c.url;
    }
    // Any length a date can hold is passed on as given: a day and more, zero, less.
    const struct {
        const char* url;
        double plannedEnd;
    } given[] = {{"orvalie://focus?minutes=1441", t0 + 1441 * 60.0},
                 {"orvalie://focus?minutes=0", t0},
                 {"orvalie://focus?minutes=-3", t0 - 180}};
    for (const auto& c : given) {
        EXPECT_TRUE(run(QString::fromUtf8(c.url))) << c.url;
        ASSERT_TRUE(focus.session()) << c.url;
        EXPECT_EQ(focus.session()->plannedEnd, c.plannedEnd) << c.url;
    }
    EXPECT_TRUE(run(QStringLiteral("orvalie://focus/stop/")));
    EXPECT_FALSE(focus.session());
    EXPECT_FALSE(run(QStringLiteral("orvalie://focus//stop")));
    EXPECT_TRUE(run(QStringLiteral("orvalie://focus/arreter")));
}

TEST_F(URLCommandsTest, PauseAndResume) {
    const struct {
        const char* url;
        double until;
    } pauses[] = {{"orvalie://pause?minutes=30", t0 + 1800},
                  {"orvalie://pause?minutes=1.5", t0 + 90},
                  {"orvalie://pause", ActivityTracker::distantFuture()},
                  {"orvalie://pause?minutes=1,5", ActivityTracker::distantFuture()},
                  {"orvalie://pause?minutes=nan", ActivityTracker::distantFuture()},
                  {"orvalie://pause?minutes=-inf", ActivityTracker::distantFuture()},
                  {"orvalie://pause?minutes=1e308", ActivityTracker::distantFuture()}};
    for (const auto& c : pauses) {
        EXPECT_TRUE(run(QString::fromUtf8(c.url))) << c.url;
        EXPECT_EQ(tracker.pausedUntil(), c.until) << c.url;
        EXPECT_TRUE(run(QStringLiteral("orvalie://reprendre")));
        EXPECT_FALSE(tracker.isPaused());
    }
    // Zero or less minutes end the pause at or before now: no pause at all, and
    // one under way ends.
    for (const char* url : {"orvalie://pause?minutes=-5", "orvalie://pause?minutes=0"}) {
        EXPECT_TRUE(run(QString::fromUtf8(url))) << url;
        EXPECT_FALSE(tracker.isPaused()) << url;
        EXPECT_FALSE(tracker.pausedUntil()) << url;
    }
    EXPECT_TRUE(run(QStringLiteral("orvalie://pause?minutes=30")));
    ASSERT_TRUE(tracker.isPaused());
    EXPECT_TRUE(run(QStringLiteral("orvalie://pause?minutes=-5")));
    EXPECT_FALSE(tracker.isPaused());
    EXPECT_FALSE(tracker.pausedUntil());
    // Without a tracker both succeed and do nothing.
    EXPECT_TRUE(run(QStringLiteral("orvalie://pause"), false));
    EXPECT_TRUE(run(QStringLiteral("orvalie://resume"), false));
    EXPECT_FALSE(tracker.isPaused());
}

TEST_F(URLCommandsTest, OpenShowsAPageAndOtherLinksAreRefused) {
    const struct {
        const char* url;
        const char* page;
    } cases[] = {{"orvalie://ouvrir?page=Rapports", "reports"}, {"orvalie://open?page=chronologie", "timeline"},
                 {"orvalie://ouvrir?page=réglages", "dashboard"}, {"orvalie://ouvrir?page=settings", "dashboard"},
                 {"orvalie://ouvrir", "dashboard"},             {"orvalie://ouvrir?page=reglages", "settings"}};
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_TRUE(run(QString::fromUtf8(c.url))) << c.url;
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.page)}) << c.url;
    }
    opened.clear();
    EXPECT_FALSE(run(QStringLiteral("orvalie://effacer-tout")));
    EXPECT_FALSE(run(QStringLiteral("https://travailler?projet=Lostec")));
    EXPECT_FALSE(run(QStringLiteral("travailler")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(activeID(), std::nullopt);
}

// A link refused says why, in words the user can act on.
TEST_F(URLCommandsTest, ARefusedLinkSaysWhy) {
    const struct {
        const char* url;
        const char* said;
    } cases[] = {{"orvalie://travailler?projet=Inexistant", "Projet introuvable\u202f: «\u00a0Inexistant\u00a0»"},
                 {"orvalie://work?project=%20Sites%20", "Projet introuvable\u202f: «\u00a0Sites\u00a0»"},
                 {"orvalie://travailler", "Aucun projet nommé dans le lien"},
                 {"orvalie://travailler?projet=", "Aucun projet nommé dans le lien"},
                 {"orvalie://Effacer-Tout/", "Commande inconnue\u202f: «\u00a0effacer-tout\u00a0»"},
                 {"orvalie://focus//stop", "Commande inconnue\u202f: «\u00a0focus//stop\u00a0»"}};
    for (const auto& c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_FALSE(run(url.toString())) << c.url;
        EXPECT_EQ(URLCommands::refusal(url, projects), QString::fromUtf8(c.said)) << c.url;
    }
}

// Any web page can open a link: the texts it makes the program show or log
// leave out its control characters (escape sequences, line breaks, C1), as a
// window title does; a tab becomes a space.
TEST_F(URLCommandsTest, ALinksControlCharactersAreNeitherShownNorLogged) {
    static QStringList lines;
    lines.clear();
    // The test environment's log rules may silence information lines: this category speaks here.
    static QLoggingCategory::CategoryFilter previousFilter = nullptr;
    previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (previousFilter)
            previousFilter(category);
        if (QLatin1String(category->categoryName()) == QLatin1String("orvalie.url"))
            category->setEnabled(QtInfoMsg, true);
    });
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("orvalie.url"))
                lines << text;
        });
    const struct {
        const char* url;
        const char* said;
        const char* logged;
    } cases[] = {
        {"orvalie://travailler?projet=%1B%5D0%3BPWNED%07x", "Projet introuvable\u202f: «\u00a0]0;PWNEDx\u00a0»",
         "Commande travailler"},
        {"orvalie:///%1B%5B2J%C2%9B31m%7F", "Commande inconnue\u202f: «\u00a0[2j31m\u00a0»", "Commande [2j31m"},
        {"orvalie://work?project=a%09b%0D%0Ac%00", "Projet introuvable\u202f: «\u00a0a bc\u00a0»", "Commande work"},
    };
    for (const auto& c : cases) {
        lines.clear();
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_FALSE(run(url.toString(QUrl::FullyEncoded))) << c.url;
        EXPECT_EQ(URLCommands::refusal(url, projects).toStdString(), c.said) << c.url;
        EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), c.logged) << c.url;
    }
    // A note given by a link is shown on the active project's banner and kept with its time.
    EXPECT_TRUE(run(QStringLiteral("orvalie://travailler?projet=Lostec&note=Audit%1B%5D0%3Bx%07%0A")));
    EXPECT_EQ(projects.activeNote().value_or(QString()).toStdString(), "Audit]0;x");
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(previousFilter);
}

}
