#include "Support.h"

#include "classification/Catalog.h"
#include "selfcheck/DemoData.h"
#include "storage/BillingStore.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

class Paris {
public:
    Paris() { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
    ~Paris() { ProgramCalendar::setCurrentZone(std::nullopt); }
};

std::vector<Activity> onDay(const std::vector<Activity>& history, double day, const ProgramCalendar& calendar) {
    std::vector<Activity> list;
    for (const Activity& a : history)
        if (calendar.isSameDay(a.start, day))
            list.push_back(a);
    return list;
}

}

TEST(DemoData, TodayOnAWeekday) {
    Paris paris;
    const ProgramCalendar cal = ProgramCalendar::french();
    const double now = cal.date(2026, 10, 21, 7, 30);  // a Wednesday, before the first piece
    const auto history = PreviewRenderer::sampleHistory(now, cal);
    const auto today = onDay(history, now, cal);
    ASSERT_EQ(today.size(), 8u);
    const struct {
        const char* app;
        int start[3];
        int end[3];
    } expected[] = {
        {"Xcode", {9, 2, 0}, {9, 50, 17}},       {"Arc", {9, 50, 47}, {10, 4, 4}},
        {"Mail", {10, 4, 34}, {10, 15, 51}},     {"Inactif", {10, 16, 21}, {10, 47, 38}},
        {"Figma", {11, 47, 38}, {12, 36, 55}},   {"Slack", {12, 37, 25}, {12, 41, 42}},
        {"Arc", {12, 42, 12}, {12, 54, 29}},     {"Xcode", {12, 54, 59}, {14, 2, 16}},
    };
    for (std::size_t i = 0; i < today.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(today[i].appName, QString::fromUtf8(e.app));
        EXPECT_EQ(today[i].start, cal.date(2026, 10, 21, e.start[0], e.start[1], e.start[2])) << i;
        EXPECT_EQ(today[i].end, cal.date(2026, 10, 21, e.end[0], e.end[1], e.end[2])) << i;
    }
    EXPECT_EQ(today[3].kind, Activity::Kind::idle);
    EXPECT_FALSE(today[3].bundleID);
    EXPECT_FALSE(today[3].title);
    EXPECT_EQ(today[1].domain, PreviewRenderer::codeHostingDomain());
    EXPECT_EQ(today[1].title, QStringLiteral("Pull request #42 · karvel/site"));
    // An hour's gap after the fourth piece of a weekday, thirty seconds elsewhere.
    for (std::size_t i = 1; i < today.size(); ++i)
        EXPECT_EQ(today[i].start - today[i - 1].end, i == 4 ? 3600 : 30) << i;

    // Ids run from 1 without a gap; pieces never overlap.
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_EQ(history[i].id, std::int64_t(i) + 1);
        if (i > 0) {
            EXPECT_GE(history[i].start, history[i - 1].end);
        }
    }
}

TEST(DemoData, WeekendsAndShortPieces) {
    Paris paris;
    const ProgramCalendar cal = ProgramCalendar::french();
    const double saturday = cal.date(2026, 10, 24, 18, 0);
    const auto today = onDay(PreviewRenderer::sampleHistory(saturday, cal), saturday, cal);
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(today[0].start, cal.date(2026, 10, 24, 9, 2));

    // On a Monday the weekend just before (d = 1 and 2) takes no part.
    const double monday = cal.date(2026, 10, 26, 12, 0);
    const auto history = PreviewRenderer::sampleHistory(monday, cal);
    EXPECT_TRUE(onDay(history, cal.addDays(monday, -1), cal).empty());
    EXPECT_TRUE(onDay(history, cal.addDays(monday, -2), cal).empty());
    bool sawFloor = false;
    for (const Activity& a : history) {
        EXPECT_GE(a.end - a.start, 3 * 60 + 17);
        sawFloor = sawFloor || a.end - a.start == 3 * 60 + 17;
    }
    EXPECT_TRUE(sawFloor);
}

TEST(DemoData, CatalogRulesAndSites) {
    const auto& categories = PreviewRenderer::demoCategories();
    const auto& rules = PreviewRenderer::demoRules();
    ASSERT_EQ(categories.size(), 10u);
    EXPECT_EQ(categories.front().id, 1);
    EXPECT_EQ(categories.back().name, QStringLiteral("Orvalie"));
    ASSERT_EQ(rules.size(), 78u);
    EXPECT_EQ(rules[74].id, 75);
    EXPECT_EQ(rules[75].id, 900);
    EXPECT_EQ(rules[77].projectID, 3);
    for (std::size_t i = 0; i < 75; ++i)
        EXPECT_TRUE(rules[i].categoryID) << i;

    Catalog catalog(nullptr);
    catalog.setCategories(categories);
    catalog.setRules(rules);
    const auto categoryOf = [&](const QString& domain) {
        Activity a;
        a.appName = QStringLiteral("Arc");
        a.bundleID = QStringLiteral("company.thebrowser.Browser");
        a.domain = domain;
        const auto c = catalog.ruleCategory(a);
        return c ? c->name : QString();
    };
    EXPECT_EQ(categoryOf(PreviewRenderer::codeHostingDomain()), QStringLiteral("Code"));
    EXPECT_EQ(categoryOf(PreviewRenderer::videoDomain()), QStringLiteral("Divertissement"));
    EXPECT_EQ(categoryOf(PreviewRenderer::adminPortalDomain()), QStringLiteral("Administratif"));
    EXPECT_EQ(categoryOf(Catalog::designToolDomain()), QStringLiteral("Design"));

    const auto projects = PreviewRenderer::demoProjects();
    ASSERT_EQ(projects.size(), 4u);
    EXPECT_EQ(projects[0].amountCentsForDaySeconds(3600), 27500);  // half a day at 550 €
    EXPECT_FALSE(projects[3].billable);
    EXPECT_EQ(PreviewRenderer::demoClients().size(), 2u);
}

TEST(DemoData, BillingMarksByAge) {
    Paris paris;
    const ProgramCalendar cal = ProgramCalendar::french();
    const double now = cal.date(2026, 10, 21, 15, 0);
    const auto at = [](std::int64_t id, double start) {
        Activity a;
        a.id = id;
        a.start = start;
        a.end = start + 60;
        return a;
    };
    const BillingMarks marks = PreviewRenderer::demoBillingMarks(
        {at(1, cal.addDays(now, -13)), at(2, cal.addDays(now, -12)), at(3, cal.addDays(now, -9) - 1),
         at(4, cal.addDays(now, -9)), at(5, now)},
        now, cal);
    EXPECT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks.at(1), (BillingMark{BillingStatus::paid, PreviewRenderer::demoInvoice}));
    EXPECT_EQ(marks.at(2).status, BillingStatus::billed);
    EXPECT_EQ(marks.at(3).status, BillingStatus::billed);
    EXPECT_FALSE(marks.contains(4));
}

TEST(DemoData, EnglishNames) {
    const QString before = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(PreviewRenderer::translated(QStringLiteral("Urssaf")), QStringLiteral("Tax portal"));
    EXPECT_EQ(PreviewRenderer::translated(QStringLiteral("Studio Brume")), QStringLiteral("Studio Brume"));
    EXPECT_EQ(PreviewRenderer::demoProjects()[1].name, QStringLiteral("Maintenance"));
    EXPECT_EQ(PreviewRenderer::demoProjects()[0].name, QStringLiteral("Website redesign"));
    L10n::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(PreviewRenderer::translated(QStringLiteral("Urssaf")), QStringLiteral("Urssaf"));
    L10n::setLanguage(before);
}
