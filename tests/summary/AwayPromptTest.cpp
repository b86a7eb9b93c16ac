#include "Support.h"
#include "TempDatabase.h"

#include "classification/AwayPrompt.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Records what the prompt asks of the screen.
class FakeAwayPanel final : public AwayPanel {
public:
    void show(AwayPrompt& prompt) override {
        shown = true;
        events.append(prompt.call() ? QStringLiteral("show call") : QStringLiteral("show away"));
    }
    void close() override {
        shown = false;
        events.append(QStringLiteral("close"));
    }
    bool isShown() const override { return shown; }
    void alert(const QString& message, const QString& informative) override {
        alerts.append(message + QLatin1Char('|') + informative);
    }
    bool shown = false;
    QStringList events;
    QStringList alerts;
};

class AwayPromptTest : public ::testing::Test {
protected:
    AwayPromptTest()
        : clock(0), catalog(&temp.db()), projects(&temp.db()), store(temp.db()), workspace(&store, catalog, projects),
          prompt(workspace, projects) {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        Clock::setShared(&clock);
        clock.set(at(21, 15));  // Wednesday 21 October 2026
        prompt.setPanel(&panel);
    }
    ~AwayPromptTest() override {
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }

    static double at(int day, int hour, int minute = 0, int second = 0) {
        return ProgramCalendar::french().date(2026, 10, day, hour, minute, second);
    }

    Activity insert(Activity::Kind kind, double start, double end) {
        Activity a;
        a.kind = kind;
        a.appName = kind == Activity::Kind::idle ? QStringLiteral("Inactif") : QStringLiteral("Xcode");
        if (kind == Activity::Kind::app)
            a.bundleID = QStringLiteral("com.apple.dt.xcode");
        a.start = start;
        a.end = end;
        a.id = store.insert(a);
        return a;
    }

    Project addProject(const QString& name, std::optional<std::int64_t> client = std::nullopt, bool archived = false) {
        Project p;
        p.name = name;
        p.clientID = client;
        p.archived = archived;
        p.id = projects.save(p);
        return p;
    }

    // `hours` of recorded work on the project, starting at the given moment.
    void work(const Project& p, double start, double hours) {
        const Activity a = insert(Activity::Kind::app, start, start + hours * 3600);
        catalog.writeAssignments({a.id}, p.id, std::nullopt, QStringLiteral("manual"));
    }

    std::vector<QString> names(const std::vector<Project>& list) {
        std::vector<QString> out;
        for (const Project& p : list)
            out.push_back(p.name);
        return out;
    }

    TemporarySettings preferences;
    FakeClock clock;
    TempDatabase temp;
    Catalog catalog;
    ProjectStore projects;
    ActivityStore store;
    Workspace workspace;
    AwayPrompt prompt;
    FakeAwayPanel panel;
};

Activity idleOf(std::int64_t id, double seconds) {
    Activity a;
    a.id = id;
    a.kind = Activity::Kind::idle;
    a.appName = QStringLiteral("Inactif");
    a.start = 1000;
    a.end = 1000 + seconds;
    return a;
}

}

TEST_F(AwayPromptTest, AbsenceThresholds) {
    prompt.offer(idleOf(1, 599));
    EXPECT_FALSE(prompt.away());
    prompt.offer(idleOf(0, 3600));  // never stored
    EXPECT_FALSE(prompt.away());
    prompt.offer(idleOf(2, 600));
    ASSERT_TRUE(prompt.away());
    EXPECT_EQ(prompt.away()->id, 2);
    EXPECT_EQ(panel.events, QStringList{QStringLiteral("show away")});
    prompt.close();

    preferences.settings().setValue(QStringLiteral("awayPromptMinutes"), 5);
    prompt.offer(idleOf(3, 300));
    EXPECT_TRUE(prompt.away());
    prompt.close();

    for (const QVariant& off : {QVariant(0), QVariant(-3), QVariant(QStringLiteral("jamais")),
                                QVariant(std::numeric_limits<qint64>::max() / 2)}) {
        preferences.settings().setValue(QStringLiteral("awayPromptMinutes"), off);
        prompt.offer(idleOf(4, 1e9));
        EXPECT_FALSE(prompt.away()) << qPrintable(off.toString());
    }
    // Calls are still asked about with absences switched off.
    prompt.offerCall(QStringLiteral("Zoom"), 100, 200);
    EXPECT_TRUE(prompt.call());
    prompt.close();
    preferences.settings().setValue(QStringLiteral("callPrompt"), false);
    prompt.offerCall(QStringLiteral("Zoom"), 100, 200);
    EXPECT_FALSE(prompt.call());
    preferences.settings().setValue(QStringLiteral("callPrompt"), QStringLiteral("peut-être"));
    EXPECT_TRUE(AwayPrompt::callsEnabled());
}

TEST_F(AwayPromptTest, AnAbsenceReplacesACallAndNeverTheOtherWay) {
    prompt.offerCall(QStringLiteral("Zoom"), 100, 200);
    prompt.offerCall(QStringLiteral("Teams"), 300, 400);
    ASSERT_TRUE(prompt.call());
    EXPECT_EQ(prompt.call()->name, QStringLiteral("Teams"));  // only the last call is asked about
    prompt.offer(idleOf(7, 900));
    EXPECT_FALSE(prompt.call());
    ASSERT_TRUE(prompt.away());
    prompt.offerCall(QStringLiteral("Zoom"), 500, 600);
    EXPECT_FALSE(prompt.call());
    EXPECT_EQ(prompt.away()->id, 7);
    EXPECT_EQ(panel.events, (QStringList{QStringLiteral("show call"), QStringLiteral("close"), QStringLiteral("show call"),
                                         QStringLiteral("close"), QStringLiteral("show away")}));
    prompt.assign(std::nullopt);  // nothing stored under id 7: the write fails
    EXPECT_FALSE(prompt.away());
    EXPECT_FALSE(panel.shown);
}

TEST_F(AwayPromptTest, SuggestionsPutTheActiveProjectFirst) {
    EXPECT_TRUE(prompt.suggestions().empty());
    EXPECT_TRUE(prompt.allProjects().empty());

    const Project a = addProject(QStringLiteral("A")), b = addProject(QStringLiteral("B")),
                  c = addProject(QStringLiteral("C")), d = addProject(QStringLiteral("D")),
                  e = addProject(QStringLiteral("E")), archived = addProject(QStringLiteral("F"), std::nullopt, true),
                  old = addProject(QStringLiteral("G"));
    work(a, at(19, 9), 5);
    work(b, at(20, 9), 4);
    work(c, at(20, 14), 3);
    work(d, at(21, 9), 2);
    work(e, at(21, 11, 30), 1);
    work(archived, at(19, 15), 6);
    work(old, at(16, 9), 8);  // last week only
    projects.setActive(d);
    EXPECT_EQ(names(prompt.suggestions()),
              (std::vector<QString>{QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    projects.setActive(std::nullopt);
    EXPECT_EQ(names(prompt.suggestions()),
              (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(prompt.allProjects().size(), 6u);
}

TEST_F(AwayPromptTest, ProjectLabels) {
    Client karvel;
    karvel.name = QStringLiteral("Atelier Karvel");
    ASSERT_TRUE(projects.save(karvel));
    const std::int64_t clientID = projects.clients().front().id;
    const Project site = addProject(QStringLiteral("Refonte"), clientID);
    EXPECT_EQ(prompt.label(site), QStringLiteral("Atelier Karvel › Refonte"));
    projects.remove(projects.clients().front());
    EXPECT_EQ(prompt.label(site), QStringLiteral("Refonte"));
}

TEST_F(AwayPromptTest, AnAbsenceBecomesManualTimeOfTheProject) {
    const Project site = addProject(QStringLiteral("Site"));
    const Activity idle = insert(Activity::Kind::idle, at(21, 10), at(21, 10, 30));
    prompt.offer(idle);
    EXPECT_EQ(*prompt.detail(), QStringLiteral("Absent de %1 à %2, soit %3.")
                                    .arg(Format::clockTime(idle.start), Format::clockTime(idle.end), Format::duration(1800)));
    prompt.assign(site);
    EXPECT_FALSE(prompt.away());
    EXPECT_TRUE(panel.alerts.isEmpty());
    const auto items = workspace.day(at(21, 12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].activity.kind, Activity::Kind::manual);
    EXPECT_EQ(items[0].activity.appName, QStringLiteral("Hors ordinateur"));
    ASSERT_TRUE(items[0].project);
    EXPECT_EQ(items[0].project->id, site.id);
    EXPECT_TRUE(items[0].manual);
}

TEST_F(AwayPromptTest, ACallCutsTheCurrentActivityBeforeItIsCounted) {
    const Project site = addProject(QStringLiteral("Site"));
    insert(Activity::Kind::app, at(21, 9), at(21, 10, 10));
    QStringList order;
    bool manualBeforeCut = false;
    prompt.cutCurrent = [&] {
        order.append(QStringLiteral("cut"));
        for (const Classified& i : workspace.day(at(21, 12)))
            manualBeforeCut = manualBeforeCut || i.activity.kind == Activity::Kind::manual || i.manual;
    };
    prompt.offerCall(QStringLiteral("Zoom"), at(21, 10), at(21, 10, 30));
    EXPECT_EQ(prompt.title(), QStringLiteral("Fin de l'appel Zoom"));
    prompt.assign(site);
    EXPECT_EQ(order, QStringList{QStringLiteral("cut")});
    EXPECT_FALSE(manualBeforeCut);
    EXPECT_FALSE(prompt.call());
    // The recorded part inside the call and the gap after it both count, once.
    double counted = 0;
    QStringList labels;
    for (const Classified& i : workspace.day(at(21, 12)))
        if (i.project && i.project->id == site.id) {
            counted += i.activity.seconds();
            labels.append(i.activity.appName);
        }
    EXPECT_EQ(counted, 1800);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Xcode"), QStringLiteral("Appel Zoom")}));
    EXPECT_TRUE(panel.alerts.isEmpty());
}

TEST_F(AwayPromptTest, AFailedWriteShowsOneAlertAndClearsTheWorkspaceError) {
    const Activity idle = insert(Activity::Kind::idle, at(21, 10), at(21, 10, 30));
    temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assignment BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    prompt.offer(idle);
    prompt.assign(std::nullopt);
    ASSERT_EQ(panel.alerts.size(), 1);
    EXPECT_EQ(panel.alerts[0], QStringLiteral("La modification n'a pas pu être enregistrée|Rien n'a été modifié. Réessayez ; "
                                              "si le problème continue, redémarrez Orvalie. Détail : disque plein"));
    EXPECT_FALSE(workspace.writeError());
    EXPECT_FALSE(prompt.away());
    EXPECT_FALSE(panel.shown);
    // Nothing changed: the time is still idle.
    const auto items = workspace.day(at(21, 12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].activity.kind, Activity::Kind::idle);
}

TEST_F(AwayPromptTest, ACallThatCannotBeCountedShowsAnEmptyDetail) {
    prompt.offerCall(QStringLiteral("Zoom"), at(21, 10), at(21, 10));
    prompt.assign(addProject(QStringLiteral("Site")));
    ASSERT_EQ(panel.alerts.size(), 1);
    EXPECT_TRUE(panel.alerts[0].endsWith(QStringLiteral("Détail : ")));
}

TEST_F(AwayPromptTest, LeavingTheTimeAsItIsWritesNothing) {
    const Activity idle = insert(Activity::Kind::idle, at(21, 10), at(21, 10, 30));
    prompt.offer(idle);
    prompt.close();
    EXPECT_FALSE(prompt.away());
    EXPECT_EQ(workspace.day(at(21, 12)).front().activity.kind, Activity::Kind::idle);
    prompt.assign(std::nullopt);  // nothing pending: only closes
    EXPECT_TRUE(panel.alerts.isEmpty());
}

TEST(AwayPromptDetail, ANegativeAbsenceLastsNothing) {
    TemporarySettings preferences;
    Catalog catalog(nullptr);
    ProjectStore projects(nullptr);
    Workspace workspace(nullptr, catalog, projects);
    AwayPrompt prompt(workspace, projects);
    EXPECT_FALSE(prompt.detail());
    EXPECT_EQ(prompt.title(), QStringLiteral("Bon retour !"));
    Activity a = idleOf(1, 0);
    a.end = a.start - 300;
    prompt.setAway(a);
    EXPECT_TRUE(prompt.detail()->endsWith(QStringLiteral(", soit ") + Format::duration(0) + QLatin1Char('.')));
}
