#include "../support/TempDatabase.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class ProjectStoreTest : public ::testing::Test {
protected:
    TemporarySettings settings;
    FakeClock clock;
    TempDatabase temp;
    double morning = 0;  // 10:00 on Monday 19 October 2026, local time

    void SetUp() override {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        morning = Format::calendar().date(2026, 10, 19, 10);
        clock.set(morning);
        Clock::setShared(&clock);
    }
    void TearDown() override {
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }

    static Project project(const QString& name, bool archived = false) {
        Project p;
        p.name = name;
        p.rateKind = Project::RateKind::day;
        p.rateCents = 55000;
        p.rounding = Project::Rounding::halfDay;
        p.budgetMinutes = 1200;
        p.archived = archived;
        return p;
    }

    const Project& stored(ProjectStore& store, std::int64_t id) {
        for (const Project& p : store.projects()) {
            if (p.id == id)
                return p;
        }
        throw std::runtime_error("project not stored");
    }
};

TEST_F(ProjectStoreTest, ClientsAreSavedInNameOrderAndUpdatedInPlace) {
    ProjectStore store(&temp.db());
    EXPECT_TRUE(store.save(Client{0, QStringLiteral("zèbre"), QStringLiteral("teal")}));
    EXPECT_TRUE(store.save(Client{0, QStringLiteral("Atelier Karvel"), QStringLiteral("teal")}));
    ASSERT_EQ(store.clients().size(), 2u);
    EXPECT_EQ(store.clients()[0].name, QStringLiteral("Atelier Karvel"));
    Client renamed = store.clients()[0];
    renamed.name = QStringLiteral("Atelier K");
    EXPECT_TRUE(store.save(renamed));
    ASSERT_EQ(store.clients().size(), 2u);
    EXPECT_EQ(store.clients()[0], renamed);
    EXPECT_EQ(store.client(renamed.id), renamed);
    EXPECT_FALSE(store.client(std::nullopt));
}

TEST_F(ProjectStoreTest, ProjectsRoundTripAndSurviveTheirClient) {
    ProjectStore store(&temp.db());
    ASSERT_TRUE(store.save(Client{0, QStringLiteral("Atelier Karvel"), QStringLiteral("teal")}));
    const Client client = store.clients().front();
    Project p = project(QStringLiteral("Refonte"));
    p.clientID = client.id;
    p.dayHours = 7.5;
    const std::int64_t id = store.save(p);
    ASSERT_GT(id, 0);
    p.id = id;
    EXPECT_EQ(stored(store, id), p);

    p.name = QStringLiteral("Refonte 2");
    EXPECT_EQ(store.save(p), id);
    EXPECT_EQ(stored(store, id).name, QStringLiteral("Refonte 2"));

    EXPECT_TRUE(store.remove(client));
    EXPECT_TRUE(store.clients().empty());
    EXPECT_EQ(stored(store, id).clientID, std::nullopt);
    EXPECT_FALSE(store.client(client.id));
}

TEST_F(ProjectStoreTest, UnknownStoredTextsReadAsDefaults) {
    temp.db().run(QStringLiteral("INSERT INTO project (name, color, rate_kind, rounding) VALUES ('P', NULL, 'Hour', 'quarter')"));
    temp.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('C', NULL)"));
    ProjectStore store(&temp.db());
    ASSERT_EQ(store.projects().size(), 1u);
    EXPECT_EQ(store.projects()[0].rateKind, Project::RateKind::day);
    EXPECT_EQ(store.projects()[0].rounding, Project::Rounding::none);
    EXPECT_EQ(store.projects()[0].color, QStringLiteral("lavender"));
    EXPECT_EQ(store.clients()[0].color, QStringLiteral("vospel"));
}

TEST_F(ProjectStoreTest, FailedWritesAreReported) {
    ProjectStore store(&temp.db());
    const std::int64_t id = store.save(project(QStringLiteral("Refonte")));
    ASSERT_GT(id, 0);
    // A trigger stands in for a disk that refuses every write.
    temp.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_project BEFORE UPDATE ON project BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"
        "CREATE TRIGGER refuse_project_insert BEFORE INSERT ON project BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"
        "CREATE TRIGGER refuse_client BEFORE INSERT ON client BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON project BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    EXPECT_EQ(store.save(project(QStringLiteral("Nouveau"))), 0);
    Project renamed = stored(store, id);
    renamed.name = QStringLiteral("Autre");
    EXPECT_EQ(store.save(renamed), 0);
    EXPECT_FALSE(store.save(Client{0, QStringLiteral("C"), QStringLiteral("teal")}));
    EXPECT_FALSE(store.remove(renamed));
    // The lists show what storage really holds.
    ASSERT_EQ(store.projects().size(), 1u);
    EXPECT_EQ(store.projects()[0].name, QStringLiteral("Refonte"));
}

TEST_F(ProjectStoreTest, EveryWritePublishesAChange) {
    ProjectStore store(&temp.db());
    int projectsPublished = 0, anyPublished = 0;
    QObject::connect(&store, &ProjectStore::projectsChanged, [&] { ++projectsPublished; });
    QObject::connect(&store, &ProjectStore::changed, [&] { ++anyPublished; });
    const std::int64_t id = store.save(project(QStringLiteral("Refonte")));
    EXPECT_EQ(projectsPublished, 1);
    store.setActive(stored(store, id));
    EXPECT_EQ(anyPublished, 3);  // clients and projects read again, then the active project
}

TEST_F(ProjectStoreTest, WithoutDatabaseNothingIsWritten) {
    ProjectStore store(nullptr);
    Project p = project(QStringLiteral("Démo"));
    p.id = 42;
    store.setProjects({p});
    EXPECT_EQ(store.save(p), 42);
    EXPECT_FALSE(store.save(Client{}));
    store.reload();
    EXPECT_EQ(store.projects().size(), 1u);
}

TEST_F(ProjectStoreTest, ActiveProjectHoldsOnlyOnItsDay) {
    ProjectStore store(&temp.db());
    Project p = project(QStringLiteral("Refonte"));
    p.id = store.save(p);
    int calls = 0;
    store.didChangeActive = [&] { ++calls; };

    store.setActive(p);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(store.activeProject());
    EXPECT_EQ(store.activeProject()->id, p.id);
    EXPECT_EQ(Settings::standard().intValue(QStringLiteral("activeProject"), 0), p.id);

    clock.set(Format::calendar().date(2026, 10, 19, 23, 59, 59));
    EXPECT_TRUE(store.activeProject());
    clock.set(Format::calendar().date(2026, 10, 20, 0, 0, 1));
    EXPECT_FALSE(store.activeProject());
    EXPECT_EQ(store.activeProjectID(), p.id);  // expires silently
    EXPECT_EQ(calls, 1);
}

// At the clock's change of day the choice lapses and is published, without a
// cut of the recorder; its preferences stay, as for a stale choice at start-up.
TEST_F(ProjectStoreTest, AtTheChangeOfDayTheChoiceLapsesAndIsPublished) {
    ProjectStore store(&temp.db());
    const Project p = stored(store, store.save(project(QStringLiteral("Refonte"))));
    int calls = 0;
    store.didChangeActive = [&] { ++calls; };
    store.setActive(p);
    store.setActiveNote(QStringLiteral("maquettes"));
    int published = 0;
    QObject::connect(&store, &ProjectStore::changed, [&] { ++published; });

    clock.advance(Format::calendar().date(2026, 10, 19, 23, 59, 59) - clock.now());
    EXPECT_EQ(published, 0);
    clock.advance(2);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(store.activeProject());
    EXPECT_FALSE(store.activeProjectID());
    EXPECT_FALSE(store.activeNote());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Settings::standard().intValue(QStringLiteral("activeProject"), 0), p.id);
    clock.advance(3 * 3600);
    EXPECT_EQ(published, 1);

    // A computer asleep over midnight sees the change as it wakes.
    clock.advance(12 * 3600);
    store.setActive(p);
    published = 0;
    clock.sleep(10 * 3600);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(store.activeProjectID());
}

// "Arrêter" always leaves no choice at all, even when the one held had lapsed
// (another day, an archived project): it is dropped and published, and every
// view shows the automatic state.
TEST_F(ProjectStoreTest, StoppingAlwaysLeavesNoChoice) {
    ProjectStore store(&temp.db());
    Project p = stored(store, store.save(project(QStringLiteral("Refonte"))));
    int calls = 0;
    store.didChangeActive = [&] { ++calls; };
    int published = 0;
    QObject::connect(&store, &ProjectStore::changed, [&] { ++published; });
    const struct {
        const char* what;
        std::function<void()> lapse;
    } cases[] = {
        {"the next day", [&] { clock.set(clock.now() + 24 * 3600); }},
        {"archived", [&] {
             p.archived = true;
             store.save(p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.archived = false;
        store.save(p);
        store.setActive(stored(store, p.id));
        store.setActiveNote(QStringLiteral("note"));
        c.lapse();
        ASSERT_FALSE(store.activeProject());
        const int callsBefore = calls;
        published = 0;
        store.setActive(std::nullopt);
        EXPECT_FALSE(store.activeProjectID());
        EXPECT_FALSE(store.activeSince());
        EXPECT_FALSE(store.activeNote());
        for (const char* key : {"activeProject", "activeProjectSince", "activeProjectNote"})
            EXPECT_FALSE(Settings::standard().contains(QString::fromLatin1(key))) << key;
        EXPECT_EQ(published, 1);
        EXPECT_EQ(calls, callsBefore) << "nothing classified changes: the recorder is not cut";
        store.setActive(std::nullopt);
        EXPECT_EQ(published, 1);
    }
}

TEST_F(ProjectStoreTest, ActiveProjectIsRestoredWithItsNoteOnTheSameDayOnly) {
    std::int64_t id = 0;
    {
        ProjectStore store(&temp.db());
        id = store.save(project(QStringLiteral("Refonte")));
        store.setActive(stored(store, id));
        store.setActiveNote(QStringLiteral("  maquettes \n"));
        EXPECT_EQ(store.activeNote(), QStringLiteral("maquettes"));
    }
    clock.set(morning + 3600);
    {
        ProjectStore again(&temp.db());
        ASSERT_TRUE(again.activeProject());
        EXPECT_EQ(again.activeProject()->id, id);
        EXPECT_EQ(again.activeNote(), QStringLiteral("maquettes"));
    }
    clock.set(morning + 24 * 3600);
    ProjectStore nextDay(&temp.db());
    EXPECT_FALSE(nextDay.activeProjectID());
    EXPECT_FALSE(nextDay.activeNote());
    // The stale choice stays stored, untouched.
    EXPECT_EQ(Settings::standard().intValue(QStringLiteral("activeProject"), 0), id);
}

TEST_F(ProjectStoreTest, SettingTheSameProjectChangesNothingAnotherClearsTheNote) {
    ProjectStore store(&temp.db());
    const Project a = stored(store, store.save(project(QStringLiteral("A"))));
    const Project b = stored(store, store.save(project(QStringLiteral("B"))));
    int calls = 0;
    store.didChangeActive = [&] { ++calls; };
    int published = 0;
    QObject::connect(&store, &ProjectStore::activeChanged, [&] { ++published; });

    store.setActive(a);
    store.setActiveNote(QStringLiteral("devis"));
    store.setActiveNote(QStringLiteral("devis"));  // no change, no call
    EXPECT_EQ(calls, 2);
    store.setActive(a);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(store.activeNote(), QStringLiteral("devis"));

    store.setActive(b);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(store.activeNote());
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("activeProjectNote")));

    store.setActiveNote(QStringLiteral("  "));  // white space only: no note, no change
    EXPECT_EQ(calls, 3);
    store.setActive(std::nullopt);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("activeProject")));
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("activeProjectSince")));
    store.setActive(std::nullopt);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(published, 4);
}

TEST_F(ProjectStoreTest, NoteNeedsAnActiveProject) {
    ProjectStore store(&temp.db());
    int calls = 0;
    store.didChangeActive = [&] { ++calls; };
    store.setActiveNote(QStringLiteral("rien"));
    EXPECT_FALSE(store.activeNote());
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("activeProjectNote")));
    EXPECT_EQ(calls, 0);
}

TEST_F(ProjectStoreTest, AnArchivedActiveProjectDoesNotResolve) {
    ProjectStore store(&temp.db());
    const Project archived = stored(store, store.save(project(QStringLiteral("Ancien"), true)));
    store.setActive(archived);
    EXPECT_EQ(store.activeProjectID(), archived.id);
    EXPECT_FALSE(store.activeProject());
}

TEST(ProjectRateLabel, NamesTheRateKind) {
    Project p;
    EXPECT_EQ(p.rateLabel(), QStringLiteral("Sans taux"));
    p.rateCents = 55000;
    p.rateKind = Project::RateKind::day;
    EXPECT_EQ(p.rateLabel(), QStringLiteral("TJM ") + Format::euros(55000));
    p.rateKind = Project::RateKind::hour;
    p.rateCents = 7000;
    EXPECT_EQ(p.rateLabel(), Format::euros(7000) + QStringLiteral(" / h"));
}

}
