#include "Fixtures.h"
#include "projects/ProjectsPage.h"
#include "storage/Format.h"

#include <gtest/gtest.h>

namespace {

Client client(std::int64_t id, const QString& name, const QString& color = QStringLiteral("teal")) {
    Client c;
    c.id = id;
    c.name = name;
    c.color = color;
    return c;
}

Project project(std::int64_t id, std::optional<std::int64_t> clientID, bool archived = false) {
    Project p;
    p.id = id;
    p.name = QStringLiteral("P%1").arg(id);
    p.clientID = clientID;
    p.archived = archived;
    return p;
}

std::vector<std::int64_t> ids(const std::vector<Project>& projects) {
    std::vector<std::int64_t> out;
    for (const Project& p : projects)
        out.push_back(p.id);
    return out;
}

}

TEST(ProjectsPage, cardsKeepTheStoreOrderAndPutLooseProjectsLast) {
    const std::vector<Client> clients{client(2, QStringLiteral("alpha")), client(1, QStringLiteral("Beta")),
                                      client(3, QStringLiteral("Corvin"))};
    // 14 names a client that is gone: it stays reachable with the projects without client.
    const std::vector<Project> projects{project(10, 2),       project(11, std::nullopt), project(12, 2, true),
                                        project(13, 1),       project(14, 99),           project(15, std::nullopt, true),
                                        project(16, 2)};
    const auto cards = ProjectsPage::cards(clients, projects);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].client->name, QStringLiteral("alpha"));
    EXPECT_EQ(ids(cards[0].projects), (std::vector<std::int64_t>{10, 16}));
    EXPECT_EQ(ids(cards[1].projects), (std::vector<std::int64_t>{13}));
    // A client without projects in use keeps its card, empty.
    EXPECT_EQ(cards[2].client->name, QStringLiteral("Corvin"));
    EXPECT_TRUE(cards[2].projects.empty());
    EXPECT_FALSE(cards[3].client);
    EXPECT_EQ(ids(cards[3].projects), (std::vector<std::int64_t>{11, 14}));
}

TEST(ProjectsPage, noCardWithoutClientWhenEveryProjectHasOne) {
    const auto cards = ProjectsPage::cards({client(1, QStringLiteral("A"))},
                                           {project(1, 1), project(2, std::nullopt, true)});
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(ProjectsPage::cards({}, {}).empty());
}

TEST(ProjectsPage, newRecordsCarryTheirPresets) {
    const Client c = ProjectsPage::newClient();
    EXPECT_EQ(c.id, 0);
    EXPECT_TRUE(c.name.isEmpty());
    EXPECT_EQ(c.color, QStringLiteral("vospel"));

    const std::vector<Client> clients{client(7, QStringLiteral("alpha"), QStringLiteral("green")),
                                      client(3, QStringLiteral("Beta"))};
    const Project header = ProjectsPage::newProject(clients);
    EXPECT_EQ(header.id, 0);
    EXPECT_EQ(header.clientID, 7);
    EXPECT_EQ(header.color, QStringLiteral("lavender"));
    EXPECT_TRUE(header.billable);
    EXPECT_EQ(header.rateKind, Project::RateKind::day);
    EXPECT_EQ(header.rateCents, 0);
    EXPECT_EQ(header.dayHours, 7);
    EXPECT_EQ(header.rounding, Project::Rounding::none);
    EXPECT_FALSE(header.budgetMinutes);
    EXPECT_FALSE(header.archived);
    EXPECT_FALSE(ProjectsPage::newProject(std::vector<Client>()).clientID);

    const Project fromCard = ProjectsPage::newProject(std::optional(clients[1]));
    EXPECT_EQ(fromCard.clientID, 3);
    EXPECT_EQ(fromCard.color, QStringLiteral("teal"));
    EXPECT_EQ(fromCard.rateKind, Project::RateKind::day);
    const Project loose = ProjectsPage::newProject(std::optional<Client>());
    EXPECT_FALSE(loose.clientID);
    EXPECT_EQ(loose.color, QStringLiteral("lavender"));
}

TEST(ProjectsPage, theHowToCardStaysUntilAProjectExistsAndItIsHidden) {
    struct Case {
        bool hidden;
        std::size_t projects;
        bool shows;
        bool canHide;
    };
    for (const Case& c : {Case{false, 0, true, false}, Case{true, 0, true, false}, Case{false, 1, true, true},
                          Case{true, 3, false, true}}) {
        EXPECT_EQ(ProjectsPage::showsHowTo(c.hidden, c.projects), c.shows) << c.hidden << " " << c.projects;
        EXPECT_EQ(ProjectsPage::canHideHowTo(c.projects), c.canHide) << c.projects;
    }
}

TEST(ProjectsPage, projectCountTakesTheSingularUpToOne) {
    EXPECT_EQ(ProjectsPage::projectCount(0), QStringLiteral("0 projet"));
    EXPECT_EQ(ProjectsPage::projectCount(1), QStringLiteral("1 projet"));
    EXPECT_EQ(ProjectsPage::projectCount(2), QStringLiteral("2 projets"));
}

TEST(ProjectsPage, pillsFollowBillingAndRounding) {
    Project p = project(1, std::nullopt);
    p.rateKind = Project::RateKind::day;
    p.rateCents = 55000;
    const auto two = ProjectsPage::pills(p);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (ProjectsPage::PillText{QStringLiteral("Facturable"), QStringLiteral("green")}));
    EXPECT_EQ(two[1], (ProjectsPage::PillText{p.rateLabel(), QStringLiteral("yellow")}));
    p.rounding = Project::Rounding::quarterHour;
    const auto three = ProjectsPage::pills(p);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].text, QStringLiteral("Arrondi ") + Project::label(Project::Rounding::quarterHour).toLower());
    EXPECT_EQ(three[2].color, QStringLiteral("teal"));
    p.billable = false;
    EXPECT_EQ(ProjectsPage::pills(p),
              (std::vector<ProjectsPage::PillText>{{QStringLiteral("Non facturable"), QStringLiteral("lavender")}}));
}

TEST(ProjectsPage, gaugeAtAndAroundItsBudget) {
    struct Case {
        std::int64_t budgetMinutes;
        double used;
        bool within;
        double fraction;
        long long percent;
    };
    const double b = 100 * 60;
    for (const Case& c : {Case{100, 0.994 * b, true, 0.994, 99}, Case{100, 0.995 * b, true, 0.995, 100},
                          Case{100, b, true, 1, 100}, Case{100, 1.1 * b, false, 1.1, 110}, Case{0, 0, true, 0, 0},
                          Case{0, 30, false, 0, 3000}}) {
        Project p;
        p.budgetMinutes = c.budgetMinutes;
        const auto g = ProjectsPage::Gauge::of(p, c.used);
        EXPECT_EQ(g.withinBudget(), c.within) << c.budgetMinutes << " " << c.used;
        EXPECT_NEAR(g.fraction(), c.fraction, 1e-9) << c.used;
        EXPECT_EQ(g.percent(), c.percent) << c.used;
        if (c.within)
            EXPECT_EQ(g.tooltip(), QStringLiteral("Budget consommé : %1 %").arg(c.percent));
        else
            EXPECT_EQ(g.tooltip(), QStringLiteral("Budget dépassé de ") + Format::hours(c.used - c.budgetMinutes * 60.0));
        EXPECT_EQ(g.figure(), Format::hours(c.used) + QStringLiteral(" / ") + Format::hours(c.budgetMinutes * 60.0));
    }
    // No pass counted yet: nothing used.
    Project p;
    p.budgetMinutes = 60;
    EXPECT_EQ(ProjectsPage::Gauge::of(p, std::nullopt).used, 0);
    // The last figure while a new one is computed says so.
    const auto updating = ProjectsPage::Gauge::of(p, 1800, true);
    EXPECT_EQ(updating.figure(), ProjectsPage::Gauge::of(p, 1800).figure());
    EXPECT_EQ(updating.tooltip(), QStringLiteral("Budget consommé : 50 % · mise à jour en cours…"));
}

TEST(ProjectsPage, usageMissingEntriesMeanNoTimeOrNoPass) {
    ProjectsPage::Usage u;
    u.week[3] = 120;
    u.total[3] = 4000;
    EXPECT_EQ(u.weekOf(3), 120);
    EXPECT_EQ(u.weekOf(4), 0);
    EXPECT_EQ(u.totalOf(3), 4000);
    EXPECT_FALSE(u.totalOf(4));
}

TEST(ProjectsPage, byProjectAddsEqualKeysAndCountsTimeWithoutProjectUnderZero) {
    Project a;
    a.id = 5;
    const std::vector<ProjectTotal> totals{{a, 100}, {std::nullopt, 30}, {a, 20}};
    const auto s = ProjectsPage::byProject(totals);
    EXPECT_EQ(s.at(5), 120);
    EXPECT_EQ(s.at(0), 30);
}

TEST(ProjectsPage, weekFiguresRunFromMondayToNowWithoutIdleTime) {
    ProjectsFixture f;
    const std::int64_t karvel = f.project(QStringLiteral("Karvel"));
    f.catalog.save(f.titleRule(QStringLiteral("devis"), karvel));
    f.work(f.at(19, 9), f.at(19, 10));                             // Monday: counted
    f.work(f.at(18, 9), f.at(18, 11));                             // the Sunday before: not this week
    f.work(f.at(22, 14), f.at(22, 14, 30), QStringLiteral("Mail")); // today, no project
    Activity away;
    away.appName = QStringLiteral("Inactif");
    away.kind = Activity::Kind::idle;
    away.start = f.at(20, 12);
    away.end = f.at(20, 13);
    f.store.insert(away);
    EXPECT_EQ(ProjectsPage::weekStart(f.clock.now()), f.at(19, 0));
    const auto week = ProjectsPage::weekSeconds(f.ws, f.clock.now());
    EXPECT_EQ(week.at(karvel), 3600);
    EXPECT_EQ(week.at(0), 1800);
}

// The week's figures are what a summary of the week's items gives, to the bit,
// while a tick reads no past day again: through the ticks of an open row with
// fractions of seconds, a write to a past day that no publication announces,
// a new rule and midnight.
TEST(ProjectsPage, weekFiguresAreTheSummaryOfTheWeeksItems) {
    ProjectsFixture f;
    const std::int64_t karvel = f.project(QStringLiteral("Karvel"));
    f.catalog.save(f.titleRule(QStringLiteral("devis"), karvel));
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const double now = f.clock.now();
        const auto items = f.ws.items(ProjectsPage::weekStart(now), now);
        EXPECT_EQ(ProjectsPage::weekSeconds(f.ws, now),
                  ProjectsPage::byProject(Insights::summary(items, f.cal).byProject));
    };
    f.work(f.at(19, 9) + 0.123456, f.at(19, 10) + 17.654321);
    f.work(f.at(20, 23, 30) + 0.5, f.at(21, 0, 45) + 0.25);  // over midnight
    f.work(f.at(21, 14) + 0.1, f.at(21, 14, 20) + 0.7, QStringLiteral("Mail"));
    const std::int64_t open = f.work(f.at(22, 14) + 0.3, f.at(22, 15));
    same("at first");
    const int computed = f.ws.digestCounts().computed;
    for (int i = 0; i < 3; ++i) {
        f.clock.advance(5.0137);
        f.store.updateEnd(open, f.clock.now());
        same("after a tick");
    }
    EXPECT_EQ(f.ws.digestCounts().computed, computed) << "a tick read a past day again";
    f.work(f.at(20, 8) + 0.9, f.at(20, 8, 40) + 0.2);
    same("after a write to Tuesday");
    f.catalog.save(f.titleRule(QStringLiteral("mail"), karvel));
    same("after a new rule");
    f.clock.set(f.at(23, 0) + 30.5);
    f.store.updateEnd(open, f.clock.now());
    same("after midnight");
}
