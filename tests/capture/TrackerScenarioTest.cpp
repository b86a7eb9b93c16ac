#include "TrackerFixture.h"

#include <QSet>
#include <functional>
#include <ostream>

// Scripted runs of the recorder: each step sets the clock, the idle seconds, the
// front application or the display holders, posts an event or acts, and the
// rows stored at the end are compared with the expected ones.
namespace {

using Kind = Activity::Kind;
using Event = SystemEvents::Event;

struct Step {
    double at = 0;                              // seconds after Monday 10:00
    double idle = 0;                            // seconds without input at that moment
    std::optional<FrontApp> activate{};           // an application coming to the front
    std::optional<std::optional<QString>> title{};  // the front window's title changing
    QSet<QString> holders{};                      // applications keeping the display awake
    std::optional<Event> event{};
    std::function<void(ActivityTracker&, double now)> act{};  // instead of the tick
    bool tick = true;
    // What is in front changing without any activation being announced.
    std::optional<std::optional<FrontApp>> silently{};
    bool frontCloses = false;  // the front window closes, nothing takes its place
    bool windowSystemLost = false;  // the X server or the compositor goes away
};

struct Row {
    double start, end;
    QString app;
    std::optional<QString> title;
    Kind kind = Kind::app;
};

struct Scenario {
    const char* name;
    std::function<void(Settings&)> preferences;
    std::optional<FrontApp> initial;
    double startAt = 0;  // offset of start() from the fixture's Monday 10:00
    std::vector<Step> steps;
    std::vector<Row> expected;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

FrontApp editorApp(const std::optional<QString>& title = QStringLiteral("a.txt")) {
    return FrontApp{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Éditeur"), 10, title, std::nullopt};
}
FrontApp terminalApp() { return FrontApp{QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"), 20, QStringLiteral("~"), std::nullopt}; }
FrontApp firefox(const QString& title) { return FrontApp{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 30, title, std::nullopt}; }

const QString E = QStringLiteral("Éditeur");
const QString idleName = QStringLiteral("Inactif");
const std::optional<QString> none;
const std::optional<QString> a = QStringLiteral("a.txt");

const double day = 86400;

Step silently(double at, const std::optional<FrontApp>& front) {
    Step s{at};
    s.silently = front;
    s.tick = false;
    return s;
}
Step frontCloses(double at) {
    Step s{at};
    s.frontCloses = true;
    s.tick = false;
    return s;
}
Step windowSystemLost(double at) {
    Step s{at};
    s.windowSystemLost = true;
    s.tick = false;
    return s;
}
const QString T = QStringLiteral("Terminal");
const std::optional<QString> home = QStringLiteral("~");

std::vector<Scenario> scenarios() {
    return {
        {"IdleAfterDefaultThreshold", {}, editorApp(), 0,
         {{5, 0}, {299, 299}, {400, 310}},
         {{0, 90, E, a}, {90, 400, idleName, none, Kind::idle}}},
        {"IdleThresholdFromPreferences", [](Settings& s) { s.setValue(QStringLiteral("idleSeconds"), 120); }, editorApp(), 0,
         {{5, 0}, {200, 130}},
         {{0, 70, E, a}, {70, 200, idleName, none, Kind::idle}}},
        {"ZeroIdleSecondsMeansDefault", [](Settings& s) { s.setValue(QStringLiteral("idleSeconds"), 0); }, editorApp(), 0,
         {{200, 130}},
         {{0, 200, E, a}}},
        {"AppOpenedDuringIdlenessIsDeleted", [](Settings& s) { s.setValue(QStringLiteral("idleSeconds"), 120); }, editorApp(), 0,
         {{30, 130}},
         {{0, 30, idleName, none, Kind::idle}}},
        {"ReturnFromIdleEndsIdleAtLastInput", {}, editorApp(), 0,
         {{400, 310}, {415, 6}, {420, 3}, {425, 0}},
         {{0, 90, E, a}, {90, 417, idleName, none, Kind::idle}, {417, 425, E, a}}},
        {"DisplayHolderKeepsUserPresent", {}, editorApp(), 0,
         {{5, 0}, {400, 1000, {}, {}, {QStringLiteral("org.videolan.vlc")}}},
         {{0, 400, E, a}}},
        {"DisplayHolderDoesNotEndIdleness", {}, editorApp(), 0,
         {{400, 310}, {405, 315, {}, {}, {QStringLiteral("org.videolan.vlc")}}},
         {{0, 90, E, a}, {90, 405, idleName, none, Kind::idle}}},
        {"MidnightSplitsTheOpenRow", {}, editorApp(), 13.0 * 3600 + 58 * 60,  // 23:58
         {{13.0 * 3600 + 59 * 60 + 55}, {14.0 * 3600 + 5}},
         {{13.0 * 3600 + 58 * 60, 14.0 * 3600, E, a}, {14.0 * 3600, 14.0 * 3600 + 5, E, a}}},
        {"SameAppSameTitleContinues", {}, editorApp(), 0,
         {{5}, {10, 0, editorApp(), {}, {}, {}, {}, false}, {15}},
         {{0, 15, E, a}}},
        {"NewTitleOnActivationOpensARow", {}, editorApp(), 0,
         {{5}, {10, 0, editorApp(QStringLiteral("b.txt")), {}, {}, {}, {}, false}, {15}},
         {{0, 10, E, a}, {10, 15, E, QStringLiteral("b.txt")}}},
        {"NewTitleSeenByTheTickOpensARow", {}, editorApp(), 0,
         {{5}, {10, 0, {}, std::optional<QString>(QStringLiteral("b.txt"))}, {15}},
         {{0, 10, E, a}, {10, 15, E, QStringLiteral("b.txt")}}},
        {"TitleIsTrimmedAndBlankTitleIsNone", {}, editorApp(QStringLiteral("  a.txt \n")), 0,
         {{5}, {10, 0, {}, std::optional<QString>(QStringLiteral(" \n "))}, {15}},
         {{0, 10, E, a}, {10, 15, E, none}}},
        {"ExcludedAppIsPrivate", {}, FrontApp{QStringLiteral("org.keepassxc.keepassxc"), QStringLiteral("KeePassXC"), 40, QStringLiteral("banque.kdbx"), std::nullopt}, 0,
         {{5}, {10, 0, {}, std::optional<QString>(QStringLiteral("autre.kdbx"))}},
         {{0, 10, QStringLiteral("KeePassXC"), none, Kind::privateTime}}},
        {"ExcludedKeywordMakesPrivate", [](Settings& s) { s.setValue(QStringLiteral("excludedKeywords"), QStringList{QStringLiteral(""), QStringLiteral("SALAIRE")}); },
         editorApp(QStringLiteral("fiches-salaires.ods")), 0,
         {{5}},
         {{0, 5, E, none, Kind::privateTime}}},
        {"PrivateBrowserWindowIsPrivate", {}, firefox(QStringLiteral("Banque — Navigation privée de Mozilla Firefox")), 0,
         {{5}, {10, 0, {}, std::optional<QString>(QStringLiteral("Autre — Navigation privée de Mozilla Firefox"))},
          {15, 0, {}, std::optional<QString>(QStringLiteral("Docs — Mozilla Firefox"))}, {20}},
         {{0, 15, QStringLiteral("Firefox"), none, Kind::privateTime}, {15, 20, QStringLiteral("Firefox"), QStringLiteral("Docs — Mozilla Firefox")}}},
        {"WorkHoursEndCloses", [](Settings& s) { s.setValue(QStringLiteral("workHoursEnabled"), true); }, editorApp(), 8.0 * 3600 + 59 * 60 + 50,  // 18:59:50
         {{8.0 * 3600 + 59 * 60 + 55}, {9.0 * 3600 + 5}, {9.0 * 3600 + 10}},
         {{8.0 * 3600 + 59 * 60 + 50, 9.0 * 3600 + 5, E, a}}},
        {"OutsideWorkHoursAtStartRecordsNothing", [](Settings& s) { s.setValue(QStringLiteral("workHoursEnabled"), true); s.setValue(QStringLiteral("workHoursStart"), 22); s.setValue(QStringLiteral("workHoursEnd"), 6); },
         editorApp(), 0,
         {{5}, {10, 0, editorApp(QStringLiteral("b.txt")), {}, {}, {}, {}, false}, {15}},
         {}},
        {"PauseClosesAndItsExpiryReopens", {}, editorApp(), 0,
         {{10, 0, {}, {}, {}, {}, [](ActivityTracker& t, double now) { t.pause(now + 60); }},
          {30}, {65, 0, editorApp(QStringLiteral("b.txt")), {}, {}, {}, {}, false}, {75}, {80}},
         {{0, 10, E, a}, {75, 80, E, QStringLiteral("b.txt")}}},
        {"SplitNowCutsIdenticalRows", {}, editorApp(), 0,
         {{20, 0, {}, {}, {}, {}, [](ActivityTracker& t, double) { t.splitNow(); }}, {25}},
         {{0, 20, E, a}, {20, 25, E, a}}},
        {"SleepSuspendsAndWakeReopens", {}, editorApp(), 0,
         {{10, 0, {}, {}, {}, Event::willSleep, {}, false}, {12, 0, {}, {}, {}, Event::screenLocked, {}, false},
          {15, 0, editorApp(QStringLiteral("b.txt")), {}, {}, {}, {}, false}, {20},
          {30, 0, {}, {}, {}, Event::didWake, {}, false}, {32, 0, {}, {}, {}, Event::screenUnlocked, {}, false}, {35}},
         {{0, 10, E, a}, {30, 35, E, QStringLiteral("b.txt")}}},
        {"LoginWindowSuspends", {}, editorApp(), 0,
         {{10, 0, FrontApp{QStringLiteral("com.apple.loginwindow"), QStringLiteral("Connexion"), 2, none, std::nullopt}, {}, {}, {}, {}, false}, {20}},
         {{0, 10, E, a}}},
        {"OtherAppInFrontUnannouncedStartsAtTheTick", {}, editorApp(), 0,
         {{5}, silently(7, terminalApp()), {10}, {15}},
         {{0, 10, E, a}, {10, 15, T, home}}},
        {"AppWithoutIdentifierInFrontUnannouncedStartsAtTheTick", {}, editorApp(), 0,
         {{5}, silently(7, FrontApp{std::nullopt, QStringLiteral("xmessage"), 50, QStringLiteral("Note"), std::nullopt}), {10}},
         {{0, 10, E, a}, {10, 10, QStringLiteral("xmessage"), QStringLiteral("Note")}}},
        {"ClosedFrontWindowEndsItsRowAtOnce", {}, editorApp(), 0,
         {{5}, frontCloses(12), {15}, {20, 0, terminalApp(), {}, {}, {}, {}, false}, {25}},
         {{0, 12, E, a}, {20, 25, T, home}}},
        {"NothingInFrontAtTheTickEndsTheRow", {}, editorApp(), 0,
         {{5}, silently(8, std::nullopt), {10}, {15}, silently(17, terminalApp()), {20}, {25}},
         {{0, 10, E, a}, {20, 25, T, home}}},
        {"ClosedWindowLeavesAnIdleRowAlone", {}, editorApp(), 0,
         {{400, 310}, frontCloses(402), {405, 315}},
         {{0, 90, E, a}, {90, 405, idleName, none, Kind::idle}}},
        {"LostWindowSystemEndsTheRowAtTheLoss", {}, editorApp(), 0,
         {{5}, windowSystemLost(12), {15}, {20}},
         {{0, 12, E, a}}},
        {"LostWindowSystemEndsAnIdleRowToo", {}, editorApp(), 0,
         {{400, 310}, windowSystemLost(402), {405, 315}},
         {{0, 90, E, a}, {90, 402, idleName, none, Kind::idle}}},
        {"ShortRowIsDeletedOnClose", {}, editorApp(), 0,
         {{0.9, 0, editorApp(QStringLiteral("b.txt")), {}, {}, {}, {}, false}, {5}},
         {{0.9, 5, E, QStringLiteral("b.txt")}}},
    };
}

class TrackerScenario : public TrackerFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(TrackerScenario, StoresTheExpectedRows) {
    const Scenario& s = GetParam();
    if (s.preferences)
        s.preferences(Settings::standard());
    at(s.startAt);
    startWith(s.initial);
    for (const Step& step : s.steps) {
        const double now = step.at;
        at(now);
        platform.idle.seconds = step.idle;
        platform.holders.holders = step.holders;
        if (step.title)
            platform.front.setTitle(*step.title);
        if (step.silently)
            platform.front.front = *step.silently;
        if (step.frontCloses)
            platform.front.closeFront();
        if (step.windowSystemLost) {
            platform.state = Availability::no(QStringLiteral("affichage perdu"));
            Q_EMIT platform.front.availabilityChanged();
        }
        if (step.event)
            platform.events.post(*step.event);
        if (step.activate)
            platform.front.activate(*step.activate);
        if (step.act)
            step.act(*tracker, base + now);
        if (step.tick && !step.act && !step.event && !step.activate)
            tracker->tick();
    }
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), s.expected.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& want = s.expected[i];
        EXPECT_NEAR(stored[i].start - base, want.start, 1e-3);
        EXPECT_NEAR(stored[i].end - base, want.end, 1e-3);
        EXPECT_EQ(stored[i].appName, want.app);
        EXPECT_EQ(stored[i].title, want.title);
        EXPECT_EQ(stored[i].kind, want.kind);
        if (want.kind == Kind::privateTime) {
            EXPECT_FALSE(stored[i].path);
            EXPECT_FALSE(stored[i].domain);
            EXPECT_FALSE(stored[i].url);
        }
    }
    // What is published is what is stored.
    if (tracker->current() && tracker->current()->id != 0) {
        const auto row = store.activitiesByID(tracker->current()->id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->title, tracker->current()->title);
        EXPECT_EQ(row->kind, tracker->current()->kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Recorder, TrackerScenario, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}
