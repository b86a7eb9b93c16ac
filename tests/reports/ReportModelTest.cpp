#include "Fixtures.h"

#include "storage/L10n.h"

#include <gtest/gtest.h>

using namespace ReportFixtures;

TEST(ReportModel, BilledDaysByRounding) {
    using R = Project::Rounding;
    struct Case {
        R rounding;
        double dayHours;
        double seconds;
        double days;
    };
    const Case cases[] = {
        {R::none, 7, 3.5 * 3600, 0.5},
        {R::quarterHour, 8, 3 * 3600 + 600, 3.25 / 8},
        {R::halfHour, 8, 3 * 3600 + 600, 3.5 / 8},
        {R::halfDay, 8, 3600, 0.5},
        {R::halfDay, 8, 4 * 3600 + 60, 1},
        {R::day, 8, 60, 1},
        {R::day, 0, 3600, 0},   // no day length
        {R::none, 7, 0, 0},     // nothing worked
        {R::none, 7, -60, 0},
    };
    for (const Case& c : cases) {
        const Project p = project(1, QStringLiteral("P"), std::nullopt, c.rounding, 55000, Project::RateKind::day,
                                  c.dayHours);
        EXPECT_DOUBLE_EQ(p.billedDaysForDaySeconds(c.seconds), c.days) << int(c.rounding) << " " << c.seconds;
    }
    Project unbilled = project(1, QStringLiteral("P"));
    unbilled.billable = false;
    EXPECT_EQ(unbilled.billedDaysForDaySeconds(7 * 3600), 0);
}

TEST(ReportModel, RoundsEachDayOnItsOwn) {
    LanguageScope scope;
    const Project p = project(1, QStringLiteral("P"), std::nullopt, Project::Rounding::quarterHour, 8000,
                              Project::RateKind::hour, 8);
    const double seconds = 3 * 3600 + 600;  // 3 h 10 on each of two days
    const Report r = Report::build({item(1, at(2026, 10, 5, 9), seconds, p), item(2, at(2026, 10, 6, 9), seconds, p)},
                                   day(2026, 10, 5), day(2026, 10, 12), std::nullopt, {});
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(r.billedDays, 2 * 3.25 / 8);
    EXPECT_EQ(r.amountCents, 2 * 26000);  // 3.25 h twice, never 6.5 h rounded once
    ASSERT_EQ(r.projects.size(), 1u);
    EXPECT_DOUBLE_EQ(r.projects[0].seconds, 2 * seconds);
    EXPECT_EQ(r.projects[0].amountCents, r.amountCents);
}

TEST(ReportModel, LinesSortByDayThenCodePointsOfNames) {
    LanguageScope scope;
    const std::vector<Client> clients{client(1, QStringLiteral("a")), client(2, QStringLiteral("Z")),
                                      client(3, QStringLiteral("É")), client(4, QStringLiteral("z")),
                                      client(5, QStringLiteral("\U0001F600")), client(6, QStringLiteral("\uFF21"))};
    std::vector<Classified> items;
    const double t = at(2026, 10, 6, 10);
    // Decomposed "É" must sort as its composed form.
    const QString decomposed = QStringLiteral("E\u0301");
    std::int64_t id = 1;
    for (std::int64_t c = 1; c <= 6; ++c)
        items.push_back(item(id++, t, 60, project(c, QStringLiteral("P%1").arg(c), c)));
    items.push_back(item(id++, t, 60, project(7, QStringLiteral("Sans client"))));
    items.push_back(item(id++, t, 60, project(8, QStringLiteral("Client perdu"), 99)));
    items.push_back(item(id++, at(2026, 10, 5, 10), 60, project(9, decomposed, 1)));
    items.push_back(item(id++, at(2026, 10, 5, 10), 60, project(10, QStringLiteral("F"), 1)));
    const Report r = Report::build(items, day(2026, 10, 5), day(2026, 10, 7), std::nullopt, clients);
    QStringList order;
    for (const ReportLine& l : r.lines)
        order << (l.client ? l.client->name : QStringLiteral("-")) + QLatin1Char('/') + l.project.name;
    // Day first; no client before any; then code points: "Z" < "a" < "z" < "É" < U+FF21 < U+1F600
    // (UTF-16 would put the emoji's surrogates before U+FF21).
    EXPECT_EQ(order, (QStringList{QStringLiteral("a/F"), QStringLiteral("a/") + decomposed, QStringLiteral("-/Client perdu"),
                                  QStringLiteral("-/Sans client"), QStringLiteral("Z/P2"), QStringLiteral("a/P1"),
                                  QStringLiteral("z/P4"), QStringLiteral("É/P3"), QStringLiteral("\uFF21/P6"),
                                  QStringLiteral("\U0001F600/P5")}));
}

TEST(ReportModel, ClientFilterKeepsOnlyItsProjects) {
    LanguageScope scope;
    const Project own = project(1, QStringLiteral("Own"), 1), other = project(2, QStringLiteral("Other"), 2),
                  loose = project(3, QStringLiteral("Loose"));
    const double t = at(2026, 10, 5, 9);
    const std::vector<Classified> items{item(1, t, 600, own), item(2, t, 600, other), item(3, t, 600, loose),
                                        item(4, t, 600, std::nullopt), item(5, t, 600, own, {}, Activity::Kind::idle),
                                        item(6, t, 600, own, {}, Activity::Kind::privateTime)};
    const Report r = Report::build(items, day(2026, 10, 5), day(2026, 10, 6), client(1, QStringLiteral("C")),
                                   {client(1, QStringLiteral("C")), client(2, QStringLiteral("D"))});
    EXPECT_EQ(r.items.size(), 3u);  // own project: app, idle and private items
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].activityIDs, (std::vector<std::int64_t>{1, 6}));  // idle makes no line, private does
    const Report all = Report::build(items, day(2026, 10, 5), day(2026, 10, 6), std::nullopt, {});
    EXPECT_EQ(all.items.size(), items.size());
    EXPECT_EQ(all.lines.size(), 3u);
}

TEST(ReportModel, DailyTotalsOfOpenAndClosedSpans) {
    LanguageScope scope;
    const Project p = project(1, QStringLiteral("P"));
    const std::vector<Classified> items{item(1, at(2026, 10, 7, 9), 3600, p), item(2, at(2026, 10, 9, 9), 3600, p)};
    struct Case {
        double from, to;
        std::vector<Classified> items;
        std::size_t days;
        double firstDay;
    };
    const Case cases[] = {
        {day(2026, 10, 5), day(2026, 10, 12), items, 7, day(2026, 10, 5)},
        {day(2026, 10, 5), day(2026, 10, 5), items, 1, day(2026, 10, 5)},    // empty span: one day
        {-62135769600.0, day(2026, 10, 12), items, 5, day(2026, 10, 7)},     // open-ended: earliest item
        {0, day(2026, 10, 12), {}, 1, day(2026, 10, 12)},                    // open-ended without items: `to`
        {day(2026, 10, 1), day(2026, 11, 1), items, 31, day(2026, 10, 1)},   // across the end of summer time
    };
    for (const Case& c : cases) {
        const Report r = Report::build(c.items, c.from, c.to, std::nullopt, {});
        ASSERT_EQ(r.daily.size(), c.days) << c.from;
        EXPECT_EQ(r.daily.front().day, c.firstDay);
    }
    const Report october = Report::build(items, day(2026, 10, 1), day(2026, 11, 1), std::nullopt, {});
    EXPECT_EQ(october.workingDays, 22);
    EXPECT_TRUE(october.holidays.isEmpty());
    const Report may = Report::build({}, day(2026, 5, 1), day(2026, 6, 1), std::nullopt, {});
    EXPECT_EQ(may.holidays.size(), 4);  // 1, 8, 14 and 25 May, all weekdays in 2026
    EXPECT_EQ(may.workingDays, 21 - 4);
}

TEST(ReportModel, PeriodLabels) {
    struct Case {
        const char* language;
        QLocale english;
        double from, to;
        QString label;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), gb(QLocale::English, QLocale::UnitedKingdom);
    LanguageScope scope;
    const Case cases[] = {
        {"fr", us, day(2025, 5, 1), day(2025, 5, 2), QStringLiteral("le 1er mai 2025")},
        {"fr", us, day(2025, 3, 5), day(2025, 3, 6), QStringLiteral("le 5 mars 2025")},
        {"fr", us, day(2025, 4, 28), day(2025, 5, 5), QStringLiteral("du 28 avril au 4 mai 2025")},
        {"fr", us, day(2026, 10, 1), day(2026, 11, 1), QStringLiteral("du 1er octobre au 31 octobre 2026")},
        {"fr", us, day(2025, 12, 29), day(2026, 1, 5), QStringLiteral("du 29 décembre 2025 au 4 janvier 2026")},
        {"en", us, day(2025, 3, 5), day(2025, 3, 6), QStringLiteral("March 5, 2025")},
        {"en", us, day(2025, 3, 1), day(2025, 4, 1), QStringLiteral("March 1 – 31, 2025")},
        {"en", us, day(2025, 4, 28), day(2025, 5, 5), QStringLiteral("April 28 – May 4, 2025")},
        {"en", us, day(2025, 12, 29), day(2026, 1, 5), QStringLiteral("December 29, 2025 – January 4, 2026")},
        {"en", gb, day(2025, 3, 5), day(2025, 3, 6), QStringLiteral("5 March 2025")},
        {"en", gb, day(2025, 3, 1), day(2025, 4, 1), QStringLiteral("1–31 March 2025")},
        {"en", gb, day(2025, 4, 28), day(2025, 5, 5), QStringLiteral("28 April – 4 May 2025")},
    };
    for (const Case& c : cases) {
        L10n::setLanguage(QString::fromLatin1(c.language));
        Format::setEnglish(c.english);
        Report r;
        r.from = c.from;
        r.to = c.to;
        EXPECT_EQ(r.periodLabel(), c.label);
    }
}

TEST(ReportModel, TotalsAgreeWithInsights) {
    LanguageScope scope;
    const Project billed = project(1, QStringLiteral("B"), std::nullopt, Project::Rounding::halfDay);
    Project unbilled = project(2, QStringLiteral("U"));
    unbilled.billable = false;
    std::vector<Classified> items;
    std::int64_t id = 1;
    for (int d = 0; d < 9; ++d) {
        const double t = at(2026, 10, 20 + d, 9);  // across the end of summer time
        items.push_back(item(id++, t, 3600 + 600 * d, billed));
        items.push_back(item(id++, t + 7200, 1800, unbilled));
        items.push_back(item(id++, t + 9000, 900, std::nullopt));
        items.push_back(item(id++, t + 9900, 600, billed, {}, Activity::Kind::idle));
        items.push_back(item(id++, t + 10500, 300, billed, {}, Activity::Kind::privateTime));
        items.push_back(item(id++, t + 14 * 3600, 3 * 3600, billed));  // 23:00 to 02:00: counts on its first day
    }
    const ProgramCalendar cal = Format::calendar();
    const Report r = Report::build(items, day(2026, 10, 19), day(2026, 11, 2), std::nullopt, {});
    const Summary s = Insights::summary(items, cal);
    EXPECT_EQ(r.active, s.active);
    EXPECT_EQ(r.billable, s.billable);
    const auto daily = Insights::daily(items, day(2026, 10, 19), 14, cal);
    ASSERT_EQ(r.daily.size(), daily.size());
    for (std::size_t i = 0; i < daily.size(); ++i) {
        EXPECT_EQ(r.daily[i].day, daily[i].day) << i;
        EXPECT_EQ(r.daily[i].active, daily[i].active) << i;
        EXPECT_EQ(r.daily[i].billable, daily[i].billable) << i;
        EXPECT_EQ(r.daily[i].amountCents, daily[i].amountCents) << i;
    }
    EXPECT_EQ(r.amountCents, s.amountCents);
}
