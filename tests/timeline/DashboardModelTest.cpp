// The dashboard's figures and cards without a window: span, texts, rows, the
// chart's bars and its click mapping, as tables of cases.
#include "LanguageScope.h"
#include "timeline/DashboardModel.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace Dashboard;

namespace {

const QString nbsp202f = QStringLiteral("\u202f");

TEST(DashboardSpan, dayAndWeekEndAtTheEndOfToday) {
    LanguageScope lang;
    const ProgramCalendar cal = Format::calendar();
    struct Case {
        int y, m, d;
        Scope scope;
        int fromDay;  // day of the month the span starts
    } cases[] = {
        {2026, 12, 16, Scope::day, 16},   // a Wednesday
        {2026, 12, 16, Scope::week, 14},  // its Monday
        {2026, 12, 14, Scope::week, 14},  // the first day of the week: the day's span
        {2026, 12, 20, Scope::week, 14},  // Sunday still in the week of Monday 14
    };
    for (const Case& c : cases) {
        const double now = cal.date(c.y, c.m, c.d, 15, 30);
        const Span s = span(c.scope, now, cal);
        EXPECT_EQ(s.from, cal.date(c.y, c.m, c.fromDay)) << c.d;
        EXPECT_EQ(s.to, cal.date(c.y, c.m, c.d + 1)) << c.d;
    }
    const double monday = cal.date(2026, 12, 14, 9);
    EXPECT_EQ(span(Scope::week, monday, cal), span(Scope::day, monday, cal));
    EXPECT_TRUE(subtitle(Scope::week, span(Scope::week, monday, cal), monday).startsWith(QStringLiteral("Semaine du")));
    EXPECT_EQ(rawValue(Scope::day), QStringLiteral("Aujourd'hui"));
    EXPECT_EQ(scopeFromRaw(QStringLiteral("Cette semaine")), Scope::week);
    EXPECT_EQ(scopeFromRaw(QStringLiteral("cette semaine")), std::nullopt);
}

TEST(DashboardTexts, currentLabelFirstRuleThatApplies) {
    LanguageScope lang;
    Activity app;
    app.kind = Activity::Kind::app;
    app.appName = QStringLiteral("Code");
    Activity browser = app;
    browser.appName = QStringLiteral("Firefox");
    browser.domain = QStringLiteral("github.com");
    Activity idle;
    idle.kind = Activity::Kind::idle;
    struct Case {
        std::optional<Activity> current;
        bool suspended;
        QString expected;
    } cases[] = {
        {app, true, QStringLiteral("En veille")},
        {std::nullopt, true, QStringLiteral("En veille")},
        {std::nullopt, false, QStringLiteral(" ")},
        {idle, false, QStringLiteral("Inactif en ce moment")},
        {app, false, QStringLiteral("En cours") + nbsp202f + QStringLiteral(": Code")},
        {browser, false, QStringLiteral("En cours") + nbsp202f + QStringLiteral(": github.com")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(currentLabel(c.current, c.suspended), c.expected);
}

TEST(DashboardTexts, shareRoundsHalvesAwayFromZero) {
    LanguageScope lang;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double part, total;
        QString expected;
    } cases[] = {
        {3600, 10800, QStringLiteral("33 % du temps actif")},
        {1, 200, QStringLiteral("1 % du temps actif")},
        {199, 200, QStringLiteral("100 % du temps actif")},
        {0, 100, QStringLiteral("0 % du temps actif")},
        {5, 0, QStringLiteral(" ")},
        {5, -3, QStringLiteral(" ")},
        {5, nan, QStringLiteral(" ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(share(c.part, c.total), c.expected) << c.part << "/" << c.total;
}

TEST(DashboardTexts, toBillCardStandsForAnythingToBillOrBilled) {
    LanguageScope lang;
    struct Case {
        std::optional<BillingTotals> totals;
        bool shown;
    } cases[] = {
        {std::nullopt, false},
        {BillingTotals{}, false},
        {BillingTotals{0, 0, 0, 90000}, false},  // paid only
        {BillingTotals{0, 0, 5000, 0}, true},    // billed only
        {BillingTotals{100, 60, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showsToBill(c.totals), c.shown);

    const BillingTotals nothingBilled{12000, 5400, 0, 7000};
    EXPECT_EQ(toBillDetail(nothingBilled), Format::hours(5400) + QStringLiteral(" facturables pas encore facturées"));
    EXPECT_TRUE(toBillDetail(nothingBilled).startsWith(QStringLiteral("1,5 h")));
    const BillingTotals billedOnly{0, 0, 5000, 0};
    EXPECT_EQ(toBillTitle(billedOnly), QStringLiteral("À facturer") + nbsp202f + QStringLiteral(": ") +
                                           Format::euros(0) + QStringLiteral(" HT"));
    EXPECT_EQ(toBillDetail(billedOnly), Format::hours(0) + QStringLiteral(" facturables pas encore facturées · ") +
                                            Format::euros(5000) + QStringLiteral(" facturés en attente de paiement"));
}

TEST(DashboardTexts, skippedBreaksAreSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        std::int64_t skipped;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"fr", 0, "3"},
                                           {"fr", 1, "3 · 1 sautée"},
                                           {"fr", 2, "3 · 2 sautées"},
                                           {"en", 0, "3"},
                                           {"en", 1, "3 · 1 skipped"},
                                           {"en", 2, "3 · 2 skipped"}}) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        FocusStats s;
        s.breaksTaken = 3;
        s.breaksSkipped = c.skipped;
        EXPECT_EQ(breaksValue(s), QString::fromUtf8(c.text)) << c.language << " " << c.skipped;
    }
}

TEST(DashboardTexts, focusValues) {
    LanguageScope lang;
    struct Case {
        std::int64_t completed, interrupted, taken, skipped;
        QString sessions, breaks;
    } cases[] = {
        {3, 1, 2, 0, QStringLiteral("3 sur 4"), QStringLiteral("2")},
        {0, 2, 1, 2, QStringLiteral("0 sur 2"), QStringLiteral("1 · 2 sautées")},
        {5, 0, 0, 0, QStringLiteral("5"), QStringLiteral("0")},
        {1, 0, 3, 1, QStringLiteral("1"), QStringLiteral("3 · 1 sautée")},
    };
    for (const Case& c : cases) {
        FocusStats s;
        s.completed = c.completed;
        s.interrupted = c.interrupted;
        s.breaksTaken = c.taken;
        s.breaksSkipped = c.skipped;
        EXPECT_EQ(sessionsValue(s), c.sessions);
        EXPECT_EQ(breaksValue(s), c.breaks);
    }
    EXPECT_TRUE(showsFocusStarter(FocusStats{}));
    FocusStats worked;
    worked.longestStretch = 1;  // recorded work alone shows the statistics
    EXPECT_FALSE(showsFocusStarter(worked));
    FocusStats skipped;
    skipped.breaksSkipped = 1;
    EXPECT_FALSE(showsFocusStarter(skipped));
    EXPECT_EQ(presetLabel(30), QStringLiteral("30 min"));
}

TEST(DashboardHistory, barsAverageAndLabels) {
    LanguageScope lang;
    const ProgramCalendar cal = Format::calendar();
    const double first = cal.date(2026, 12, 1);
    std::vector<DayTotal> empty = history({}, first, historyDays, cal);
    ASSERT_EQ(empty.size(), 14u);
    EXPECT_EQ(empty[13].day, cal.date(2026, 12, 14));
    const auto zero = bars(empty);
    ASSERT_EQ(zero.size(), 28u);
    for (const Bar& b : zero)
        EXPECT_EQ(b.hours, 0);
    EXPECT_EQ(averageText(empty), QString());
    EXPECT_TRUE(bars({}).empty());
    EXPECT_EQ(averageText({}), QString());

    // 2 h of which 30 min billable; billable above active never goes negative.
    const std::vector<DayTotal> days = history({{cal.date(2026, 12, 3), 7200, 1800, 0},
                                                {cal.date(2026, 12, 5), 3600, 5000, 0},
                                                {cal.date(2026, 12, 9), 32400, 0, 0}},
                                               first, historyDays, cal);
    const auto b = bars(days);
    EXPECT_EQ(b[4], (Bar{cal.date(2026, 12, 3), true, 0.5}));
    EXPECT_EQ(b[5], (Bar{cal.date(2026, 12, 3), false, 1.5}));
    EXPECT_EQ(b[9].hours, 0);
    EXPECT_NE(b[4].id(), b[5].id());
    EXPECT_TRUE(b[4].id().endsWith(QStringLiteral(".0-Facturable")));
    // 12 h over 3 worked days of 14.
    EXPECT_EQ(averageText(days),
              QStringLiteral("Moyenne ") + Format::duration(14400) + QStringLiteral(" par jour travaillé"));

    struct Label {
        double value;
        QString text;
    } labels[] = {{0, "0 h"}, {2, "2 h"}, {4, "4 h"}, {6, "6 h"}, {2.5, "2 h"}, {1.5, "1 h"}};
    for (const Label& l : labels)
        EXPECT_EQ(hoursLabel(l.value), l.text);
    EXPECT_EQ(hourTicks(0), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(hourTicks(7.5), (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(hourTicks(9), (std::vector<double>{0, 2, 4, 6, 8, 10}));
}

TEST(DashboardHistory, aPositionMapsToTheDayUnderIt) {
    LanguageScope lang;
    const ProgramCalendar cal = Format::calendar();
    // Fourteen days across the end of daylight saving time (25 October 2026).
    const std::vector<DayTotal> days = history({}, cal.date(2026, 10, 19), historyDays, cal);
    const std::vector<double> bounds = dayBounds(days, cal);
    ASSERT_EQ(bounds.size(), 15u);
    const double width = 700;  // 50 per day
    struct Case {
        double x;
        std::optional<int> day;  // index of the expected day
    } cases[] = {{0, 0},
                 {49.9, 0},
                 {50, 1},
                 {225, 4},
                 {325, 6},
                 {699.9, 13},
                 {-1, std::nullopt},
                 {700, std::nullopt},
                 {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
    for (const Case& c : cases) {
        const auto date = dateAt(c.x, width, bounds);
        ASSERT_EQ(date.has_value(), c.day.has_value()) << c.x;
        if (date) {
            EXPECT_GE(*date, bounds[std::size_t(*c.day)]) << c.x;
            EXPECT_LT(*date, bounds[std::size_t(*c.day) + 1]) << c.x;
            EXPECT_TRUE(cal.isSameDay(*date, days[std::size_t(*c.day)].day));
        }
    }
    // The 25-hour day: the middle of its slot is half of its 25 hours.
    EXPECT_EQ(*dateAt(325, width, bounds), cal.date(2026, 10, 25) + 12.5 * 3600);
    EXPECT_EQ(dateAt(10, 0, bounds), std::nullopt);
    EXPECT_EQ(dateAt(10, 100, {}), std::nullopt);
}

Project project(std::int64_t id, const QString& name) {
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

TEST(DashboardCards, projectRows) {
    LanguageScope lang;
    std::vector<ProjectTotal> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({project(i + 1, QStringLiteral("P%1").arg(i)), 10000.0 - i * 100, 0});
    EXPECT_EQ(projectRows(ten).size(), 7u);
    EXPECT_EQ(projectRows(ten).back().name, QStringLiteral("P6"));
    EXPECT_TRUE(projectRows({}).empty());

    const auto rows = projectRows({{project(1, QStringLiteral("Refonte")), 7200, 55000},
                                   {std::nullopt, 1800, 0},
                                   {project(3, QStringLiteral("Interne")), 900, -5}});
    EXPECT_EQ(rows[0].fraction, 1);
    EXPECT_EQ(rows[0].amount, Format::euros(55000));
    EXPECT_EQ(rows[1].fraction, 0.25);
    EXPECT_EQ(rows[1].name, QStringLiteral("Sans projet"));
    EXPECT_FALSE(rows[1].project);
    EXPECT_EQ(rows[1].amount, std::nullopt);
    EXPECT_EQ(rows[2].amount, std::nullopt);
    EXPECT_EQ(rows[2].duration, Format::duration(900));
    EXPECT_EQ(projectRows({{project(1, QStringLiteral("x")), 0.5, 0}}).front().fraction, 0.5);
}

TEST(DashboardCards, labelTabsRowsAndEmptyTexts) {
    LanguageScope lang;
    Summary s;
    for (int i = 0; i < 12; ++i)
        s.byApp.push_back({QStringLiteral("App %1").arg(i), QStringLiteral("app.%1").arg(i), 1000.0 - i});
    s.byLabel = {{QStringLiteral("github.com"), std::nullopt, 50}};
    EXPECT_EQ(labelRows(s, Tab::apps).size(), 8u);
    EXPECT_EQ(labelRows(s, Tab::apps).back().label, QStringLiteral("App 7"));
    EXPECT_EQ(labelRows(s, Tab::all).size(), 1u);
    EXPECT_TRUE(labelRows(s, Tab::sites).empty());
    EXPECT_TRUE(labelRows(s, Tab::documents).empty());
    EXPECT_EQ(emptyText(Tab::all), emptyText(Tab::apps));
    EXPECT_EQ(emptyText(Tab::all),
              QStringLiteral("Changez d'appli") + nbsp202f + QStringLiteral(": elle apparaîtra ici."));
    // Nothing promised that Linux cannot give.
    for (Tab t : tabs) {
        for (const char* word : {"Accessibilité", "Réglages", "Aperçu", "Xcode", "Pages", "Mac"})
            EXPECT_FALSE(emptyText(t).contains(QString::fromUtf8(word))) << word;
    }
    EXPECT_NE(emptyText(Tab::sites), emptyText(Tab::documents));
    EXPECT_EQ(tabFromRaw(QStringLiteral("Sites")), Tab::sites);
    EXPECT_EQ(tabFromRaw(QStringLiteral("Web")), std::nullopt);
    EXPECT_EQ(fraction(500, 1000), 0.5);
    EXPECT_EQ(fraction(0.5, 0.5), 0.5);
}

TEST(DashboardCards, categorySegments) {
    LanguageScope lang;
    const std::vector<CategoryTotal> two = {{std::nullopt, 3600}, {std::nullopt, 1200}};
    EXPECT_EQ(segmentWidths(two, 4800, 403), (std::vector<double>{299.25, 97.75}));
    EXPECT_EQ(segmentWidths({{std::nullopt, 10}}, 8 * 3600, 403), (std::vector<double>{3}));
    EXPECT_TRUE(segmentWidths({}, 0, 403).empty());
    Category c;
    c.id = 4;
    c.name = QStringLiteral("Code");
    EXPECT_EQ(categoryName({c, 10}), QStringLiteral("Code"));
    EXPECT_EQ(categoryName({std::nullopt, 10}), QStringLiteral("Non classé"));
}

}
