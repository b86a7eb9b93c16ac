#include "TrackerFixture.h"

#include "capture/PowerAssertions.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// Late details (browser tabs, mail and terminal context), calls, callbacks and
// failures of the recorder.
namespace {

const QString chrome = QStringLiteral("com.google.Chrome");

FrontApp chromeApp(const QString& title = QStringLiteral("Accueil")) {
    return FrontApp{chrome, QStringLiteral("Google Chrome"), 50, title, std::nullopt};
}

// The fields the recorder writes; the device and sync columns are the database's.
void expectSameDetails(const Activity& stored, const Activity& published) {
    EXPECT_EQ(stored.id, published.id);
    EXPECT_DOUBLE_EQ(stored.start, published.start);
    EXPECT_EQ(stored.appName, published.appName);
    EXPECT_EQ(stored.title, published.title);
    EXPECT_EQ(stored.domain, published.domain);
    EXPECT_EQ(stored.kind, published.kind);
    EXPECT_EQ(stored.path, published.path);
    EXPECT_EQ(stored.url, published.url);
}

class TrackerDetails : public TrackerFixture {
protected:
    void enableChrome() { Settings::standard().setValue(QStringLiteral("enabledBrowsers"), QStringList{chrome}); }
    void answer(const QString& text) {
        platform.scripts.responder = [text](const QString&) { return ScriptResult{text, std::nullopt, false}; };
    }
};

TEST_F(TrackerDetails, TabAnswerSetsTheSiteAndIsStored) {
    enableChrome();
    answer(QStringLiteral("https://WWW.Example.com/page?q=1"));
    startWith(chromeApp());
    ASSERT_EQ(platform.scripts.pending(), 1);
    EXPECT_TRUE(platform.scripts.scripts[0].startsWith(QStringLiteral("tell application id \"com.google.Chrome\"")));
    platform.scripts.deliverAll();
    ASSERT_TRUE(tracker->current());
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("example.com"));
    EXPECT_FALSE(tracker->current()->url);  // full addresses are off
    EXPECT_EQ(store.activitiesByID(tracker->current()->id)->domain, QStringLiteral("example.com"));
    ASSERT_EQ(recorded.size(), 2u);  // the opening, then the tab
}

TEST_F(TrackerDetails, FullAddressIsKeptOnlyWhenAsked) {
    enableChrome();
    Settings::standard().setValue(QStringLiteral("recordFullURL"), true);
    answer(QStringLiteral("https://example.com/") + QString(800, QLatin1Char('a')));
    startWith(chromeApp());
    platform.scripts.deliverAll();
    ASSERT_TRUE(tracker->current()->url);
    EXPECT_EQ(tracker->current()->url->size(), 500);
}

// A late answer completes the row it was asked for (its title waited for it),
// never the row open when it comes.
TEST_F(TrackerDetails, LateTabAnswerCompletesItsOwnRowOnly) {
    enableChrome();
    answer(QStringLiteral("https://example.com/"));
    startWith(chromeApp());
    at(10);
    platform.front.activate(editor());
    platform.scripts.deliverAll();
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].domain, QStringLiteral("example.com"));
    EXPECT_EQ(stored[0].title, QStringLiteral("Accueil"));
    EXPECT_FALSE(stored[1].domain);
    EXPECT_EQ(tracker->current()->appName, QStringLiteral("Éditeur"));
    EXPECT_FALSE(tracker->current()->domain);
}

TEST_F(TrackerDetails, PrivateTabOrExcludedSiteMakesTheRowPrivate) {
    for (const bool excludedSite : {false, true}) {
        SCOPED_TRACE(excludedSite);
        enableChrome();
        if (excludedSite) {
            Settings::standard().setValue(QStringLiteral("excludedDomains"), QStringList{QStringLiteral("banque.fr")});
            answer(QStringLiteral("https://espace.banque.fr/comptes"));
        } else {
            answer(QStringLiteral("PRIVATE"));
        }
        startWith(chromeApp(QStringLiteral("Mes comptes")));
        platform.scripts.deliverAll();
        const auto row = store.activitiesByID(tracker->current()->id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->kind, Activity::Kind::privateTime);
        EXPECT_FALSE(row->title);
        expectSameDetails(*row, *tracker->current());
        tracker.reset();
    }
}

TEST_F(TrackerDetails, ExcludedDomainDoesNotCoverLongerNames) {
    enableChrome();
    Settings::standard().setValue(QStringLiteral("excludedDomains"), QStringList{QStringLiteral("banque.fr")});
    answer(QStringLiteral("https://mabanque.fr/"));
    startWith(chromeApp());
    platform.scripts.deliverAll();
    EXPECT_EQ(tracker->current()->kind, Activity::Kind::app);
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("mabanque.fr"));
}

TEST_F(TrackerDetails, BrowserNotEnabledIsNeverAsked) {
    answer(QStringLiteral("https://example.com/"));
    startWith(chromeApp());
    EXPECT_EQ(platform.scripts.pending(), 0);
    EXPECT_TRUE(platform.scripts.scripts.isEmpty());
}

TEST_F(TrackerDetails, FailedPrivatisationNeverLeavesTheTitleStored) {
    enableChrome();
    answer(QStringLiteral("PRIVATE"));
    startWith(chromeApp(QStringLiteral("Dossier médical")));
    // The store refuses to turn the row private.
    temp.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_private BEFORE UPDATE ON activity WHEN NEW.kind = 'private' AND OLD.kind <> 'private' "
        "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    platform.scripts.deliverAll();
    for (const Activity& row : rows())
        EXPECT_NE(row.title, QStringLiteral("Dossier médical"));
    ASSERT_TRUE(tracker->current());
    EXPECT_EQ(tracker->current()->kind, Activity::Kind::privateTime);
    const auto stored = store.activitiesByID(tracker->current()->id);
    ASSERT_TRUE(stored);
    expectSameDetails(*stored, *tracker->current());
    EXPECT_DOUBLE_EQ(stored->start, base);  // the same stretch, recorded again as private
}

TEST_F(TrackerDetails, FailedDetailWriteKeepsPublishedEqualToStored) {
    enableChrome();
    answer(QStringLiteral("https://example.com/"));
    startWith(chromeApp());
    temp.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_domain BEFORE UPDATE ON activity WHEN NEW.domain IS NOT NULL AND OLD.domain IS NULL "
        "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    platform.scripts.deliverAll();
    EXPECT_FALSE(tracker->current()->domain);
    expectSameDetails(*store.activitiesByID(tracker->current()->id), *tracker->current());
}

TEST_F(TrackerDetails, MailContextFillsThenRestartsOnANewKey) {
    Settings::standard().setValue(QStringLiteral("captureMail"), true);
    QString reply = QStringLiteral("READ\tRe: devis\tJeanne <jeanne@karvel.fr>");
    platform.scripts.responder = [&](const QString&) { return ScriptResult{reply, std::nullopt, false}; };
    const FrontApp mail{QStringLiteral("com.apple.mail"), QStringLiteral("Mail"), 60, QStringLiteral("Boîte de réception"), std::nullopt};
    startWith(mail);
    platform.scripts.deliverAll();
    EXPECT_EQ(tracker->current()->title, QStringLiteral("Re: devis"));
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("karvel.fr"));
    const std::int64_t first = tracker->current()->id;

    // Mail's own window title never splits; the same mail changes nothing.
    platform.front.setTitle(QStringLiteral("Autre fenêtre"));
    tickAt(5);
    platform.scripts.deliverAll();
    EXPECT_EQ(tracker->current()->id, first);

    reply = QStringLiteral("READ\tFacture\tPaul <paul@brenol.be>");
    tickAt(10);
    platform.scripts.deliverAll();
    EXPECT_NE(tracker->current()->id, first);
    EXPECT_EQ(tracker->current()->title, QStringLiteral("Facture"));
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("brenol.be"));
    EXPECT_DOUBLE_EQ(store.activitiesByID(first)->end, base + 10);
}

TEST_F(TrackerDetails, ContextForARowTurnedPrivateIsDropped) {
    Settings::standard().setValue(QStringLiteral("captureMail"), true);
    answer(QStringLiteral("READ\tRe: devis\tjeanne@karvel.fr"));
    const FrontApp mail{QStringLiteral("com.apple.mail"), QStringLiteral("Mail"), 60, QStringLiteral("Boîte"), std::nullopt};
    startWith(mail);
    // Another application comes and goes before the answer.
    at(3);
    platform.front.activate(editor());
    platform.scripts.deliverAll();
    EXPECT_EQ(tracker->current()->appName, QStringLiteral("Éditeur"));
    EXPECT_EQ(tracker->current()->title, QStringLiteral("a.txt"));
}

TEST_F(TrackerDetails, TerminalFolderFromTheProcessTable) {
    Settings::standard().setValue(QStringLiteral("captureTerminal"), true);
    const quint64 pts = (136u << 8) | 3u;
    platform.processes.table = {
        {20, 1, 20, 20, 0, false, -1, QStringLiteral("gnome-terminal-")},
        {21, 20, 21, 21, pts, true, 21, QStringLiteral("bash")},
    };
    platform.processes.directories = {{21, QStringLiteral("/home/marie/devis")}};
    startWith(FrontApp{QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"), 20, QStringLiteral("marie@poste: ~"), std::nullopt});
    EXPECT_FALSE(tracker->current()->path);  // the answer comes later
    settle();
    EXPECT_EQ(tracker->current()->path, QStringLiteral("/home/marie/devis"));
    const std::int64_t first = tracker->current()->id;

    platform.processes.directories = {{21, QStringLiteral("/home/marie/factures")}};
    tickAt(5);
    settle();
    EXPECT_NE(tracker->current()->id, first);
    EXPECT_EQ(tracker->current()->path, QStringLiteral("/home/marie/factures"));
    EXPECT_EQ(tracker->current()->title, QStringLiteral("marie@poste: ~"));  // kept when the answer has none
}

TEST_F(TrackerDetails, TerminalWithSeveralTabsTakesTheFolderFromItsTitle) {
    Settings::standard().setValue(QStringLiteral("captureTerminal"), true);
    platform.processes.table = {
        {21, 20, 21, 21, (136u << 8) | 3u, true, 21, QStringLiteral("bash")},
        {22, 20, 22, 22, (136u << 8) | 4u, true, 22, QStringLiteral("bash")},
    };
    platform.processes.directories = {{21, QStringLiteral("/a")}, {22, QStringLiteral("/b")}};
    QTemporaryDir folder;
    const struct {
        QString title;
        std::optional<QString> path;
    } cases[] = {
        {QStringLiteral("marie@poste: ") + folder.path(), folder.path()},
        // The process table cannot tell which terminal is in front: no guess.
        {QStringLiteral("marie@poste: ") + folder.path() + QStringLiteral("/parti"), std::nullopt},
        {QStringLiteral("Terminal"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        tracker.reset();
        startWith(FrontApp{QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"), 20, c.title, std::nullopt});
        settle();
        EXPECT_EQ(tracker->current()->path, c.path);
    }
}

TEST_F(TrackerDetails, TwoTerminalWindowsOfOneProcessEachGetTheirFolder) {
    Settings::standard().setValue(QStringLiteral("captureTerminal"), true);
    platform.processes.table = {
        {21, 20, 21, 21, (136u << 8) | 3u, true, 21, QStringLiteral("bash")},
        {22, 20, 22, 22, (136u << 8) | 4u, true, 22, QStringLiteral("bash")},
    };
    QTemporaryDir a, b;
    const auto terminal = [](const QString& folder) {
        return FrontApp{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 20,
                        QStringLiteral("marie@poste: ") + folder, std::nullopt};
    };
    startWith(terminal(a.path()));
    settle();
    EXPECT_EQ(tracker->current()->path, a.path());
    at(10);
    platform.front.activate(terminal(b.path()));
    settle();
    EXPECT_EQ(tracker->current()->path, b.path());
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].path, a.path());
    EXPECT_EQ(stored[1].path, b.path());
}

TEST_F(TrackerDetails, DocumentOfTheWindowComesLaterAndIsStored) {
    const QString title = QStringLiteral("devis.odt - LibreOffice Writer");
    platform.details.documents[title] = QStringLiteral("/home/marie/Clients/Karvel/devis.odt");
    startWith(app(QStringLiteral("libreoffice-writer"), QStringLiteral("LibreOffice Writer"), title, 33));
    EXPECT_FALSE(tracker->current()->path);
    EXPECT_EQ(platform.details.documentsAsked, (QList<std::pair<qint64, QString>>{{33, title}}));
    settle();
    EXPECT_EQ(tracker->current()->path, QStringLiteral("/home/marie/Clients/Karvel/devis.odt"));
    EXPECT_EQ(store.activitiesByID(tracker->current()->id)->path, QStringLiteral("/home/marie/Clients/Karvel/devis.odt"));
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded.back().path, tracker->current()->path);
    // The same window on the next ticks asks nothing more.
    tickAt(5);
    settle();
    EXPECT_EQ(platform.details.documentsAsked.size(), 1);
}

TEST_F(TrackerDetails, DocumentRecordedAfterTheWindowOpensIsFoundOnALaterTick) {
    // The editor writes the recent list a moment after its window shows.
    const QString title = QStringLiteral("plan.txt - Mousepad");
    const QString plan = QStringLiteral("/home/marie/Clients/Karvel/plan.txt");
    startWith(app(QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"), title, 33));
    settle();
    EXPECT_FALSE(tracker->current()->path);
    const std::int64_t id = tracker->current()->id;

    platform.details.documents[title] = plan;
    tickAt(5);
    settle();
    EXPECT_EQ(tracker->current()->id, id);
    EXPECT_EQ(tracker->current()->path, plan);
    EXPECT_EQ(store.activitiesByID(id)->path, plan);
    // Published again, so the row is classified again with its document.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded.back().path, plan);
    // Found: the next ticks ask nothing more.
    const qsizetype asked = platform.details.documentsAsked.size();
    tickAt(10);
    settle();
    EXPECT_EQ(platform.details.documentsAsked.size(), asked);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(TrackerDetails, VimDocumentInATerminalCountsBeforeTheShellsFolder) {
    // The shell sits in another client's folder; vim, in front, edits Karvel's plan.
    const quint64 pts = (136u << 8) | 3u;
    platform.processes.table = {
        {20, 1, 20, 20, 0, false, -1, QStringLiteral("gnome-terminal-")},
        {21, 20, 21, 21, pts, true, 40, QStringLiteral("bash")},
        {40, 21, 40, 21, pts, true, 40, QStringLiteral("vim")},
    };
    platform.processes.directories = {{21, QStringLiteral("/home/marie/Clients/Orsay")},
                                      {40, QStringLiteral("/home/marie/Clients/Orsay")}};
    const QString title = QStringLiteral("plan.txt (~/Clients/Karvel) - VIM");
    const QString plan = QStringLiteral("/home/marie/Clients/Karvel/plan.txt");
    platform.details.documents[title] = plan;
    const FrontApp terminal{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 20, title, std::nullopt};
    for (const bool folderCapture : {false, true}) {
        SCOPED_TRACE(folderCapture);
        Settings::standard().setValue(QStringLiteral("captureTerminal"), folderCapture);
        tracker.reset();
        startWith(terminal);
        settle();
        EXPECT_EQ(tracker->current()->path, plan);
    }
    // Back at the prompt, the shell's folder again.
    platform.processes.table[1].tpgid = 21;
    platform.front.activate(FrontApp{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 20,
                                     QStringLiteral("marie@poste: ~/Clients/Orsay"), std::nullopt});
    settle();
    EXPECT_EQ(tracker->current()->path, QStringLiteral("/home/marie/Clients/Orsay"));
}

TEST_F(TrackerDetails, LateDocumentIsDropped) {
    platform.details.hold = true;
    platform.details.documents[QStringLiteral("a.txt")] = QStringLiteral("/home/marie/a.txt");
    startWith(editor());
    at(10);
    platform.front.activate(app(QStringLiteral("org.example.Autre"), QStringLiteral("Autre"), QStringLiteral("Autre chose"), 11));
    platform.details.release();
    settle();
    for (const Activity& row : rows())
        EXPECT_FALSE(row.path) << row.appName.toStdString();
}

TEST_F(TrackerDetails, DocumentIsNotAskedOfBrowsersNorWithoutTheWindow) {
    startWith(chromeApp());
    settle();
    EXPECT_TRUE(platform.details.documentsAsked.isEmpty());
    tracker.reset();
    platform.permission.accessibilityState = PermissionState::denied;
    startWith(editor());
    settle();
    EXPECT_TRUE(platform.details.documentsAsked.isEmpty());
}

TEST_F(TrackerDetails, FirefoxTabFromItsSessionSetsTheSite) {
    const QString firefox = BrowserInspector::firefoxID;
    const auto window = [&](const QString& title) {
        return FrontApp{firefox, QStringLiteral("Firefox"), 60, title, std::nullopt};
    };
    platform.details.tabs[QStringLiteral("Devis — Mozilla Firefox")] = QStringLiteral("https://app.karvel.fr/devis");
    // Not enabled: the window title only.
    startWith(window(QStringLiteral("Devis — Mozilla Firefox")));
    settle();
    EXPECT_FALSE(tracker->current()->domain);
    EXPECT_TRUE(platform.details.tabsAsked.isEmpty());

    BrowserInspector::setEnabled(firefox, true);
    at(10);
    platform.front.activate(window(QStringLiteral("Accueil — Mozilla Firefox")));
    at(20);
    platform.front.activate(window(QStringLiteral("Devis — Mozilla Firefox")));
    settle();
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("app.karvel.fr"));
    EXPECT_EQ(store.activitiesByID(tracker->current()->id)->domain, QStringLiteral("app.karvel.fr"));
    // The window without a match in the session has no site.
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_FALSE(stored[1].domain);

    // A private window is private from its first moment; nothing is read.
    at(30);
    platform.front.activate(window(QStringLiteral("Devis — Navigation privée de Mozilla Firefox")));
    settle();
    EXPECT_EQ(tracker->current()->kind, Activity::Kind::privateTime);
    EXPECT_EQ(platform.details.tabsAsked.size(), 2);
}

// A new private window first shows an ordinary title, then says it is
// private: its first seconds are private time too, in the same row.
TEST_F(TrackerDetails, NewPrivateWindowIsPrivateFromItsFirstSecond) {
    const QString firefox = BrowserInspector::firefoxID;
    const QString privateTitle = QStringLiteral("Navigation privée de Mozilla Firefox");
    struct Case {
        const char* name;
        QString laterWindow;  // the window in front when the private title shows
        double after;         // seconds after the window opened
        bool oneRow;          // the opening row became private
    };
    const Case cases[] = {
        {"same window, at the next tick", QStringLiteral("0x3a00004"), 5, true},
        {"same window, two ticks later", QStringLiteral("0x3a00004"), 10, true},
        {"another window", QStringLiteral("0x3c00004"), 5, false},
        {"same window, long after", QStringLiteral("0x3a00004"), 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(0);
        BrowserInspector::setEnabled(firefox, true);
        platform.details.tabs[QStringLiteral("Mozilla Firefox")] = QStringLiteral("https://www.karvel.fr/");
        FrontApp window{firefox, QStringLiteral("Firefox"), 60, QStringLiteral("Mozilla Firefox"), std::nullopt,
                        QStringLiteral("0x3a00004")};
        startWith(window);
        settle();
        const std::int64_t first = tracker->current()->id;
        window.window = c.laterWindow;
        window.windowTitle = privateTitle;
        platform.front.front = window;
        tickAt(c.after);
        settle();
        ASSERT_TRUE(tracker->current());
        EXPECT_EQ(tracker->current()->kind, Activity::Kind::privateTime);
        const std::vector<Activity> stored = rows();
        if (c.oneRow) {
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].id, first);
            EXPECT_DOUBLE_EQ(stored[0].start, base);
            EXPECT_EQ(stored[0].kind, Activity::Kind::privateTime);
            EXPECT_EQ(stored[0].appName, QStringLiteral("Firefox"));
            EXPECT_FALSE(stored[0].title);
            EXPECT_FALSE(stored[0].domain);
            EXPECT_FALSE(stored[0].url);
            EXPECT_FALSE(stored[0].path);
            expectSameDetails(stored[0], *tracker->current());
        } else {
            ASSERT_EQ(stored.size(), 2u);
            EXPECT_EQ(stored[0].kind, Activity::Kind::app);
            EXPECT_EQ(stored[0].title, QStringLiteral("Mozilla Firefox"));
            EXPECT_EQ(stored[1].kind, Activity::Kind::privateTime);
            EXPECT_DOUBLE_EQ(stored[1].start, base + c.after);
        }
        tracker.reset();
        for (const Activity& a : stored)
            store.remove(a.id);
    }
}

TEST_F(TrackerDetails, CallsOfAtLeastSixtySecondsAreReported) {
    const QString zoom = QStringLiteral("us.zoom.xos");
    const QString teams = QStringLiteral("com.microsoft.teams2");
    startWith(editor());
    platform.holders.holders = {zoom, teams, QStringLiteral("org.videolan.vlc")};
    tickAt(0);
    platform.holders.holders = {zoom};
    tickAt(30);  // Teams lasted 30 s: silent
    tracker->pause(base + 3600);  // calls are followed while paused
    tickAt(55);
    platform.holders.holders = {};
    tickAt(60);  // Zoom: exactly 60 s
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{QStringLiteral("Zoom"), 0, 60}));
    EXPECT_TRUE(tracker->callsInProgress().empty());
}

TEST_F(TrackerDetails, ReturnFromIdleHandsTheIdleRow) {
    startWith(editor());
    tickAt(400, 310);
    tickAt(420, 3);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].kind, Activity::Kind::idle);
    EXPECT_DOUBLE_EQ(returns[0].start, base + 90);
    EXPECT_DOUBLE_EQ(returns[0].end, base + 417);
}

TEST_F(TrackerDetails, ReturnToTheDesktopIsReportedOnce) {
    startWith(editor());
    tickAt(400, 310);
    platform.front.front.reset();  // the desktop in front
    tickAt(420, 3);
    tickAt(425, 1);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_FALSE(tracker->current());
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_DOUBLE_EQ(stored[1].end, base + 417);
    platform.front.front = editor();
    tickAt(430);
    ASSERT_TRUE(tracker->current());
    EXPECT_DOUBLE_EQ(tracker->current()->start, base + 430);
}

TEST_F(TrackerDetails, UnavailableDisplayRecordsNothing) {
    platform.state = Availability::no(QStringLiteral("Wayland"));
    startWith(editor());
    platform.front.activate(editor(QStringLiteral("b.txt")));
    tickAt(5);
    tickAt(10);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(tracker->current());
}

TEST_F(TrackerDetails, StoredPauseIsReadAtCreation) {
    Settings::standard().setDate(QStringLiteral("pausedUntil"), QDateTime::fromSecsSinceEpoch(qint64(base) + 600, QTimeZone::utc()));
    makeTracker();
    EXPECT_TRUE(tracker->isPaused());
    Settings::standard().setDate(QStringLiteral("pausedUntil"), QDateTime::fromSecsSinceEpoch(qint64(base) - 600, QTimeZone::utc()));
    makeTracker();
    EXPECT_FALSE(tracker->isPaused());
    EXPECT_FALSE(tracker->pausedUntil());
    EXPECT_TRUE(Settings::standard().contains(QStringLiteral("pausedUntil")));  // left as it was
    tracker->resumeTracking();
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("pausedUntil")));
}

TEST_F(TrackerDetails, CloseBeforeStartDeletesAndPublishesNothing) {
    startWith(editor());
    at(-10);
    tracker->close(base - 10);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(tracker->current());
    tracker->close(base);  // nothing open: nothing written
    EXPECT_TRUE(rows().empty());
}

TEST_F(TrackerDetails, OneSecondRowIsKept) {
    startWith(editor());
    tracker->close(base + 1.0);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].end, base + 1.0);
}

TEST_F(TrackerDetails, SplitIgnoredWhileIdle) {
    startWith(editor());
    tickAt(400, 310);
    at(410);
    tracker->splitNow();
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(TrackerDetails, RefreshPublishesTodaysTotals) {
    startWith(editor());
    tickAt(5);
    tickAt(65);
    EXPECT_DOUBLE_EQ(tracker->todayActive(), 65);
    ASSERT_EQ(tracker->todayApps().size(), 1u);
    EXPECT_EQ(tracker->todayApps()[0].appName, QStringLiteral("Éditeur"));
    ASSERT_EQ(tracker->recent().size(), 1u);
}

TEST_F(TrackerDetails, TimerTicksEveryFiveSeconds) {
    startWith(editor());
    ASSERT_TRUE(tracker->timer() && tracker->timer()->isActive());
    clock.advance(12);
    EXPECT_DOUBLE_EQ(tracker->current()->end, base + 10);
}

TEST(TrackerDemo, TotalsFromGivenActivities) {
    TemporarySettings settings;
    FakePlatform platform;
    ActivityTracker tracker(nullptr, platform);
    auto make = [](double s, double e, const QString& name, Activity::Kind kind) {
        Activity a;
        a.start = s;
        a.end = e;
        a.appName = name;
        a.kind = kind;
        return a;
    };
    tracker.loadDemo({make(0, 600, QStringLiteral("Xcode"), Activity::Kind::app),
                      make(700, 650, QStringLiteral("Xcode"), Activity::Kind::app),
                      make(800, 900, QStringLiteral("Inactif"), Activity::Kind::idle),
                      make(900, 960, QStringLiteral("Privé"), Activity::Kind::privateTime),
                      make(1000, 1030, QStringLiteral("Manuel"), Activity::Kind::manual)},
                     std::nullopt);
    EXPECT_DOUBLE_EQ(tracker.todayActive(), 690);
    ASSERT_EQ(tracker.todayApps().size(), 1u);
    EXPECT_DOUBLE_EQ(tracker.todayApps()[0].seconds, 600);
    EXPECT_EQ(tracker.recent().front().appName, QStringLiteral("Manuel"));
}

TEST(CallApps, KnownCallApplications) {
    const auto& calls = PowerAssertions::callApps();
    EXPECT_EQ(calls.size(), 9);
    EXPECT_EQ(calls.value(QStringLiteral("us.zoom.xos")), QStringLiteral("Zoom"));
    EXPECT_EQ(calls.value(QStringLiteral("com.microsoft.teams")), QStringLiteral("Teams"));
    EXPECT_EQ(calls.value(QStringLiteral("com.microsoft.teams2")), QStringLiteral("Teams"));
    EXPECT_EQ(calls.value(QStringLiteral("com.apple.FaceTime")), QStringLiteral("FaceTime"));
}

}
