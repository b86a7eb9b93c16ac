#include "Fixtures.h"
#include "classification/Insights.h"

#include <gtest/gtest.h>

namespace {

Project billableProject(std::int64_t id, std::int64_t hourly, Project::Rounding rounding = Project::Rounding::none) {
    Project p;
    p.id = id;
    p.name = QStringLiteral("P%1").arg(id);
    p.billable = true;
    p.rateKind = Project::RateKind::hour;
    p.rateCents = hourly;
    p.rounding = rounding;
    return p;
}

Category category(std::int64_t id, bool distraction = false) {
    return Category{id, QStringLiteral("C%1").arg(id), QStringLiteral("teal"), QStringLiteral("circle"), distraction};
}

Classified item(Activity a, std::optional<Project> project = std::nullopt, std::optional<Category> cat = std::nullopt,
                std::optional<QString> note = std::nullopt, bool manual = false) {
    static std::int64_t next = 1;
    if (a.id == 0)
        a.id = next++;
    return Classified{a, cat, project, manual, note};
}

Activity xcode(double start, double end) {
    return app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), start, end);
}

class InsightsSummary : public ::testing::Test {
protected:
    PinnedZone zone;
    ProgramCalendar cal = parisCalendar();
};

TEST_F(InsightsSummary, emptyAndIdleOnlyGiveZeros) {
    for (const auto& items : {std::vector<Classified>{}, std::vector<Classified>{item(idle(0, 3600))}}) {
        const Summary s = Insights::summary(items, cal);
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.amountCents, 0);
        EXPECT_TRUE(s.byProject.empty());
        EXPECT_TRUE(s.byLabel.empty());
        EXPECT_EQ(s.unassigned(), 0);
    }
}

TEST_F(InsightsSummary, pricedPerProjectAndPerDay) {
    // 10 min then 20 min on the next day, rounded to the quarter hour each day.
    const Project p = billableProject(7, 8000, Project::Rounding::quarterHour);
    const double d1 = tuesday(10), d2 = cal.addDays(d1, 1);
    const std::vector<Classified> items = {item(xcode(d1, d1 + 600), p), item(xcode(d2, d2 + 1200), p)};
    const Summary s = Insights::summary(items, cal);
    EXPECT_EQ(s.amountCents, 6000);
    ASSERT_EQ(s.byProject.size(), 1u);
    EXPECT_EQ(s.byProject[0].amountCents, 6000);
    EXPECT_EQ(s.billable, 1800);

    const auto days = Insights::daily(items, d1, 2, cal);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].amountCents + days[1].amountCents, s.amountCents);
    EXPECT_EQ(days[0].day, cal.startOfDay(d1));
}

TEST_F(InsightsSummary, entriesByProjectCategoryLabelAppDomainDocument) {
    Project unbilled = billableProject(3, 9000);
    unbilled.billable = false;
    Activity web = app(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), tuesday(9), tuesday(10),
                       std::nullopt, QStringLiteral("github.com"));
    Activity otherBrowser = app(QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), tuesday(10),
                                tuesday(10, 30), std::nullopt, QStringLiteral("github.com"));
    Activity doc = xcode(tuesday(11), tuesday(11, 15));
    doc.path = QStringLiteral("/Users/me/Documents/offre.pdf");
    Activity folder = xcode(tuesday(12), tuesday(12, 15));
    folder.path = QStringLiteral("/Users/me/Clients/");
    Activity manualTime;
    manualTime.appName = QStringLiteral("Rendez-vous");
    manualTime.kind = Activity::Kind::manual;
    manualTime.start = tuesday(14);
    manualTime.end = tuesday(15);
    Activity inverted = xcode(tuesday(16), tuesday(15));

    const std::vector<Classified> items = {item(web, std::nullopt, category(1, true)),
                                           item(otherBrowser),
                                           item(doc, unbilled, category(2)),
                                           item(folder),
                                           item(manualTime, unbilled),
                                           item(inverted, billableProject(4, 100)),
                                           item(idle(tuesday(17), tuesday(18)))};
    const Summary s = Insights::summary(items, cal);
    EXPECT_EQ(s.active, 3600 + 1800 + 900 + 900 + 3600);
    EXPECT_EQ(s.distraction, 3600);
    EXPECT_EQ(s.billable, 0);
    EXPECT_EQ(s.unassigned(), 3600 + 1800 + 900);
    ASSERT_EQ(s.byProject.size(), 3u) << "an inverted item still makes its entry";
    EXPECT_EQ(s.byProject.back().seconds, 0);

    ASSERT_EQ(s.byDomain.size(), 1u);
    EXPECT_EQ(s.byDomain[0].seconds, 5400);
    EXPECT_EQ(s.byDomain[0].bundleID, QStringLiteral("com.apple.Safari"));
    QStringList docs;
    for (const LabelTotal& t : s.byDocument)
        docs << t.label;
    docs.sort();
    EXPECT_EQ(docs, (QStringList{QStringLiteral("Clients"), QStringLiteral("offre.pdf")}));
    bool manualHasApp = false;
    for (const LabelTotal& t : s.byApp)
        manualHasApp |= t.label == QStringLiteral("Rendez-vous");
    EXPECT_FALSE(manualHasApp);
    bool manualHasLabel = false;
    for (const LabelTotal& t : s.byLabel)
        manualHasLabel |= t.label == QStringLiteral("Rendez-vous") && t.seconds == 3600;
    EXPECT_TRUE(manualHasLabel);
    for (std::size_t i = 1; i < s.byLabel.size(); ++i)
        EXPECT_GE(s.byLabel[i - 1].seconds, s.byLabel[i].seconds);
}

TEST_F(InsightsSummary, dailyGivesExactlyTheDaysAskedFor) {
    const double from = tuesday(0);
    EXPECT_TRUE(Insights::daily({item(xcode(tuesday(9), tuesday(10)))}, from, 0, cal).empty());
    const double third = cal.addDays(tuesday(9), 3);
    const std::vector<Classified> items = {item(xcode(tuesday(9), tuesday(10))), item(xcode(third, third + 60)),
                                           item(xcode(tuesday(9) - 86400, tuesday(1)))};
    const auto days = Insights::daily(items, from, 14, cal);
    ASSERT_EQ(days.size(), 14u);
    int zero = 0;
    for (const DayTotal& d : days)
        zero += d.active == 0;
    EXPECT_EQ(zero, 12);
    EXPECT_EQ(days[0].active, 3600) << "the item begun the day before is left out";
    EXPECT_EQ(days[3].active, 60);
    EXPECT_EQ(days[13].day, cal.startOfDay(cal.addDays(from, 13)));
}

// Blocks: each case is a list of items and the expected grouping by activity id.
struct BlockCase {
    const char* name;
    std::vector<Classified> items;
    std::vector<std::vector<std::int64_t>> blocks;
};

Classified at(std::int64_t id, double start, double end, std::optional<std::int64_t> project = 1,
              std::optional<QString> note = std::nullopt, bool isIdle = false) {
    Activity a = isIdle ? idle(start, end) : xcode(start, end);
    a.id = id;
    std::optional<Project> p;
    if (project)
        p = billableProject(*project, 0);
    return Classified{a, std::nullopt, p, false, note};
}
Classified pauseAt(std::int64_t id, double start, double end, std::optional<std::int64_t> project = std::nullopt) {
    return at(id, start, end, project, std::nullopt, true);
}

const double T = 1'000'000'000;

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class InsightsBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(InsightsBlocks, grouping) {
    const BlockCase& c = GetParam();
    std::vector<std::vector<std::int64_t>> got;
    for (const Block& b : Insights::blocks(c.items))
        got.push_back(b.activityIDs());
    EXPECT_EQ(got, c.blocks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsightsBlocks,
    ::testing::Values(
        BlockCase{"nothing", {}, {}},
        BlockCase{"only short items", {at(1, T, T + 0.5)}, {}},
        BlockCase{"gap 119 s joins", {at(1, T, T + 60), at(2, T + 179, T + 240)}, {{1, 2}}},
        BlockCase{"gap 120 s splits", {at(1, T, T + 60), at(2, T + 180, T + 240)}, {{1}, {2}}},
        BlockCase{"out of order, equal starts keep input order",
                  {at(3, T + 100, T + 200), at(1, T, T + 50), at(2, T, T + 60)},
                  {{1, 2, 3}}},
        BlockCase{"gap from the last appended item",
                  {at(1, T, T + 1000), at(2, T + 10, T + 20), at(3, T + 200, T + 300)},
                  {{1, 2}, {3}}},
        BlockCase{"idle items group whatever their project",
                  {pauseAt(1, T, T + 60, 1), pauseAt(2, T + 60, T + 120, 2), at(3, T + 120, T + 1000)},
                  {{1, 2}, {3}}},
        BlockCase{"another note splits", {at(1, T, T + 60, 1, QStringLiteral("a")), at(2, T + 60, T + 120, 1,
                                                                                       QStringLiteral("b"))},
                  {{1}, {2}}},
        BlockCase{"no note joins, and a note is adopted",
                  {at(1, T, T + 60), at(2, T + 60, T + 120, 1, QStringLiteral("a")),
                   at(3, T + 120, T + 180, 1, QStringLiteral("b"))},
                  {{1, 2}, {3}}},
        BlockCase{"short other work folds",
                  {at(1, T, T + 1800), at(2, T + 1800, T + 1890, 2), at(3, T + 1890, T + 3000)},
                  {{1, 2, 3}}},
        BlockCase{"120 s of other work does not fold",
                  {at(1, T, T + 1800), at(2, T + 1800, T + 1920, 2), at(3, T + 1920, T + 3000)},
                  {{1}, {2}, {3}}},
        BlockCase{"an idle interruption does not fold",
                  {at(1, T, T + 1800), pauseAt(2, T + 1800, T + 1890), at(3, T + 1890, T + 3000)},
                  {{1}, {2}, {3}}},
        BlockCase{"short work between idle blocks folds into idle",
                  {pauseAt(1, T, T + 600), at(2, T + 600, T + 660), pauseAt(3, T + 660, T + 1200)},
                  {{1, 2, 3}}},
        BlockCase{"a short block at an end stays apart", {at(1, T, T + 60, 2), at(2, T + 60, T + 1000)}, {{1}, {2}}},
        BlockCase{"the fold looks at no gap",
                  {at(1, T, T + 3600), at(2, T + 7200, T + 7260, 2), at(3, T + 7260, T + 9000)},
                  {{1, 2, 3}}}));

TEST(InsightsBlock, membersAndIdentity) {
    std::vector<Classified> items = {at(42, T, T + 3600), at(43, T + 7200, T + 7260, 2), at(44, T + 7260, T + 9000)};
    items[2].manual = true;
    const auto blocks = Insights::blocks(items);
    ASSERT_EQ(blocks.size(), 1u);
    const Block& b = blocks[0];
    EXPECT_EQ(b.id(), QStringLiteral("42@1000000000.0"));
    EXPECT_EQ(b.start(), T);
    EXPECT_EQ(b.end(), T + 9000);
    EXPECT_EQ(b.seconds(), 3600 + 60 + 1740);
    EXPECT_TRUE(b.manual());
    ASSERT_EQ(b.labels().size(), 1u);
    EXPECT_EQ(b.labels()[0].label, QStringLiteral("Xcode"));
    EXPECT_EQ(b.labels()[0].seconds, b.seconds());

    EXPECT_EQ(Block{{at(42, T + 0.25, T + 10)}}.id(), QStringLiteral("42@1000000000.25"));
    EXPECT_EQ(Block{}.id(), QStringLiteral("0@") + QString::number(Insights::distantPast, 'f', 0) + QStringLiteral(".0"));
}

TEST(InsightsBlock, manualKindJoinsTheApplicationBlock) {
    Classified manualItem = at(2, T + 100, T + 200);
    manualItem.activity.kind = Activity::Kind::manual;
    manualItem.activity.bundleID.reset();
    const auto blocks = Insights::blocks({at(1, T, T + 60), manualItem});
    ASSERT_EQ(blocks.size(), 1u);
}

}  // namespace
