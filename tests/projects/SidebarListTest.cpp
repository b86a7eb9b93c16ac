#include "LanguageScope.h"
#include "SidebarFixture.h"
#include "classification/Insights.h"
#include "projects/BlockDrag.h"
#include "projects/SidebarList.h"
#include "storage/Format.h"

#include <QMimeData>

namespace {

Client client(std::int64_t id, const QString& name) {
    Client c;
    c.id = id;
    c.name = name;
    return c;
}

Project project(std::int64_t id, const QString& name, std::optional<std::int64_t> client, bool archived = false) {
    Project p;
    p.id = id;
    p.name = name;
    p.clientID = client;
    p.archived = archived;
    return p;
}

// Each group as "Client: p1, p2" ("-" for the projects without client).
QStringList describe(const SidebarList::Layout& layout) {
    QStringList out;
    for (const SidebarList::Group& g : layout.groups) {
        QStringList names;
        for (const Project& p : g.projects)
            names << p.name;
        out << (g.client ? g.client->name : QStringLiteral("-")) + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    return out;
}

TEST(SidebarLayout, groupsHintAndDropRow) {
    const std::vector<Client> clients = {client(1, QStringLiteral("Atelier Karvel")), client(2, QStringLiteral("Brioche")),
                                         client(3, QStringLiteral("Ostra"))};
    struct Case {
        const char* name;
        std::vector<Project> projects;
        bool hint;
        bool dropRow;
        QStringList groups;
    };
    const std::vector<Case> cases = {
        {"no project: the hint alone", {}, true, false, {}},
        {"every project archived: the drop row alone",
         {project(1, QStringLiteral("A"), 1, true), project(2, QStringLiteral("B"), std::nullopt, true)},
         false, true, {}},
        {"clients in order, archived and empty clients left out, then without client",
         {project(1, QStringLiteral("Audit"), std::nullopt), project(2, QStringLiteral("Refonte"), 1),
          project(3, QStringLiteral("Site"), 1), project(4, QStringLiteral("Vieux"), 2, true),
          project(5, QStringLiteral("Zinc"), std::nullopt)},
         false, true,
         {QStringLiteral("Atelier Karvel: Refonte, Site"), QStringLiteral("-: Audit, Zinc")}},
        {"a client id naming no client joins the projects without client",
         {project(1, QStringLiteral("Orphelin"), 9), project(2, QStringLiteral("Tuile"), 3)},
         false, true, {QStringLiteral("Ostra: Tuile"), QStringLiteral("-: Orphelin")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = SidebarList::layout(clients, c.projects);
        EXPECT_EQ(layout.emptyHint, c.hint);
        EXPECT_EQ(layout.unassignRow, c.dropRow);
        EXPECT_EQ(describe(layout), c.groups);
    }
}

TEST(SidebarRow, trailingText) {
    LanguageScope french(QStringLiteral("fr"));
    struct Case {
        bool active;
        double seconds;
        QString text;
    };
    const std::vector<Case> cases = {
        {false, 0, QString()},
        {false, 59.9, QString()},
        {false, 60, Format::duration(60)},
        {false, 5400, Format::duration(5400)},
        {true, 0, QStringLiteral("en cours")},
        {true, 7200, QStringLiteral("en cours")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SidebarList::trailingText(c.active, c.seconds), c.text);
    }
}

class SidebarDropTest : public SidebarFixture {
protected:
    std::int64_t work1 = 0, work2 = 0, away = 0;

    void SetUp() override {
        SidebarFixture::SetUp();
        work1 = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10), QStringLiteral("Karvel")));
        work2 = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(10), today(11), QStringLiteral("notes")));
        away = insert(idle(today(12), today(13)));
        // An earlier choice by hand with a category and a note, and a rule
        // that would send the notes to Lostec.
        ASSERT_TRUE(catalog.assign({work1}, lostec, catalog.categories().front().id, QStringLiteral("manual")));
        ASSERT_TRUE(catalog.setNote({work1}, QStringLiteral("relu")));
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = QStringLiteral("notes");
        r.projectID = lostec;
        ASSERT_FALSE(catalog.save(r));
    }

    Block block(const std::vector<std::int64_t>& ids) {
        Block b;
        for (const Classified& c : ws.day(today(12)))
            if (std::find(ids.begin(), ids.end(), c.activity.id) != ids.end())
                b.items.push_back(c);
        return b;
    }
    std::optional<std::int64_t> projectOf(std::int64_t id) {
        for (const Classified& c : ws.day(today(12)))
            if (c.activity.id == id)
                return c.project ? std::optional(c.project->id) : std::nullopt;
        return std::nullopt;
    }
};

enum class Data { ours, plainText, wrongToken };

std::unique_ptr<QMimeData> dragData(Data data, const Block& b) {
    std::unique_ptr<QMimeData> ours(BlockDrag::mimeData(b));
    auto out = std::make_unique<QMimeData>();
    switch (data) {
    case Data::ours: return ours;
    case Data::plainText: out->setText(BlockDrag::payload(b)); break;
    case Data::wrongToken: {
        // Our type as another process (or a forger) would write it.
        QByteArray bytes = ours->data(QString::fromLatin1(BlockDrag::mimeType));
        bytes[0] = bytes[0] == 'a' ? 'b' : 'a';  // the token's first character
        out->setData(QString::fromLatin1(BlockDrag::mimeType), bytes);
        out->setText(BlockDrag::payload(b));
        break;
    }
    }
    return out;
}

TEST_F(SidebarDropTest, dropMatrix) {
    using SidebarList::Drop;
    using SidebarList::Target;
    struct Case {
        const char* name;
        bool idle;
        Target target;
        Data data;
        Drop result;
    };
    const std::vector<Case> cases = {
        {"work on a project", false, Target::project, Data::ours, Drop::written},
        {"idle on a project", true, Target::project, Data::ours, Drop::written},
        {"work on Sans projet", false, Target::unassign, Data::ours, Drop::written},
        {"idle on Sans projet", true, Target::unassign, Data::ours, Drop::refused},
        {"plain text on a project", false, Target::project, Data::plainText, Drop::refused},
        {"plain idle text on a project", true, Target::project, Data::plainText, Drop::refused},
        {"plain text on Sans projet", false, Target::unassign, Data::plainText, Drop::refused},
        {"wrong token on a project", false, Target::project, Data::wrongToken, Drop::refused},
        {"wrong idle token on a project", true, Target::project, Data::wrongToken, Drop::refused},
        {"wrong token on Sans projet", false, Target::unassign, Data::wrongToken, Drop::refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        const Block b = block(c.idle ? std::vector<std::int64_t>{away} : std::vector<std::int64_t>{work1, work2});
        const auto data = dragData(c.data, b);
        EXPECT_EQ(SidebarList::accepts(c.target, data.get()), c.result != Drop::refused);
        const std::optional<std::int64_t> target = c.target == Target::project ? std::optional(refonte) : std::nullopt;
        EXPECT_EQ(SidebarList::drop(c.target, target, data.get(), catalog, ws), c.result);
        if (c.result == Drop::refused) {
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        if (c.idle) {
            EXPECT_EQ(projectOf(away), refonte);
            EXPECT_EQ(store.activitiesByID(away)->kind, Activity::Kind::manual);
            EXPECT_EQ(store.activitiesByID(away)->appName, QStringLiteral("Hors ordinateur"));
        } else {
            // By hand: the category cleared, the note kept, the rule overridden.
            EXPECT_EQ(projectOf(work1), target);
            EXPECT_EQ(projectOf(work2), target);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE category_id IS NULL AND "
                                           "source = 'manual' AND activity_id IN (%1, %2)").arg(work1).arg(work2)), 2);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE note = 'relu' AND activity_id = %1")
                                .arg(work1)), 1);
        }
        EXPECT_FALSE(catalog.writeError());
        EXPECT_FALSE(ws.writeError());
        // Back to the starting rows for the next case.
        t.db().run(QStringLiteral("DELETE FROM assignment"));
        t.db().run(QStringLiteral("UPDATE activity SET kind = 'idle', app_name = 'Inactif' WHERE id = ?"), {away});
        ASSERT_TRUE(catalog.assign({work1}, lostec, catalog.categories().front().id, QStringLiteral("manual")));
        ASSERT_TRUE(catalog.setNote({work1}, QStringLiteral("relu")));
    }
}

// Plain text naming a working row with the idle prefix: the forgery
// qualifyIdle would have renamed is refused before any write.
TEST_F(SidebarDropTest, forgedIdleTextIsRefused) {
    QMimeData forged;
    forged.setText(QStringLiteral("orvalie-idle:%1,%2").arg(work1).arg(work2));
    const QString before = snapshot();
    EXPECT_EQ(SidebarList::drop(SidebarList::Target::project, refonte, &forged, catalog, ws), SidebarList::Drop::refused);
    QMimeData bonjour;
    bonjour.setText(QStringLiteral("bonjour"));
    EXPECT_EQ(SidebarList::drop(SidebarList::Target::unassign, std::nullopt, &bonjour, catalog, ws),
              SidebarList::Drop::refused);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SidebarDropTest, refusingTriggerLeavesEverythingAndRaisesTheAlert) {
    using SidebarList::Drop;
    using SidebarList::Target;
    struct Case {
        const char* name;
        bool idle;
        Target target;
        bool catalogAlert;  // else the workspace's
    };
    const std::vector<Case> cases = {
        {"work on a project", false, Target::project, true},
        {"work on Sans projet", false, Target::unassign, true},
        {"idle on a project", true, Target::project, false},
    };
    t.db().run(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON assignment "
                              "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    t.db().run(QStringLiteral("CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON assignment "
                              "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalog.setWriteError(std::nullopt);
        ws.setWriteError(std::nullopt);
        const QString before = snapshot();
        int catalogChanges = 0;
        auto connection = QObject::connect(&catalog, &Catalog::changed, [&] { ++catalogChanges; });
        const Block b = block(c.idle ? std::vector<std::int64_t>{away} : std::vector<std::int64_t>{work1, work2});
        const auto data = dragData(Data::ours, b);
        const std::optional<std::int64_t> target = c.target == Target::project ? std::optional(refonte) : std::nullopt;
        EXPECT_EQ(SidebarList::drop(c.target, target, data.get(), catalog, ws), Drop::failed);
        QObject::disconnect(connection);
        EXPECT_EQ(snapshot(), before);
        EXPECT_GE(catalogChanges, 1);
        const auto& error = c.catalogAlert ? catalog.writeError() : ws.writeError();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QStringLiteral("disque plein")));
    }
}

TEST_F(SidebarDropTest, withoutDatabaseOrStoreNothingChanges) {
    using SidebarList::Drop;
    using SidebarList::Target;
    Catalog bare(nullptr);
    ProjectStore bareProjects(nullptr);
    Workspace bareWorkspace(nullptr, bare, bareProjects);
    int changes = 0;
    QObject::connect(&bare, &Catalog::changed, [&] { ++changes; });
    QObject::connect(&bareWorkspace, &Workspace::changed, [&] { ++changes; });
    const auto work = dragData(Data::ours, block({work1}));
    const auto away_ = dragData(Data::ours, block({away}));
    EXPECT_EQ(SidebarList::drop(Target::project, refonte, work.get(), bare, bareWorkspace), Drop::skipped);
    EXPECT_EQ(SidebarList::drop(Target::unassign, std::nullopt, work.get(), bare, bareWorkspace), Drop::skipped);
    EXPECT_EQ(SidebarList::drop(Target::project, refonte, away_.get(), bare, bareWorkspace), Drop::skipped);
    EXPECT_EQ(SidebarList::drop(Target::unassign, std::nullopt, away_.get(), bare, bareWorkspace), Drop::refused);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(bare.writeError());
    EXPECT_FALSE(bareWorkspace.writeError());
}

TEST_F(SidebarDropTest, todaysSecondsByProject) {
    ASSERT_TRUE(catalog.assign({work2}, refonte, std::nullopt, QStringLiteral("manual")));
    // Yesterday's time and idle time do not count.
    insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9) - 86400, today(10) - 86400,
               QStringLiteral("Karvel")));
    const auto seconds = SidebarList::secondsByProject(ws.day(clock.now()));
    EXPECT_EQ(seconds.value(lostec), 3600);
    EXPECT_EQ(seconds.value(refonte), 3600);
    EXPECT_EQ(seconds.value(0), 0);
    EXPECT_EQ(seconds.size(), 2);
}

}
