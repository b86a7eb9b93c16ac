#include "Fixtures.h"

#include "reports/ReportPeriod.h"
#include "storage/L10n.h"

#include <gtest/gtest.h>

using namespace ReportFixtures;

TEST(ReportPeriod, Intervals) {
    LanguageScope scope;
    using P = ReportPeriod;
    struct Case {
        const char* language;
        QLocale english;
        P period;
        double now;
        double start, end;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), gb(QLocale::English, QLocale::UnitedKingdom);
    const Case cases[] = {
        {"fr", us, P::thisWeek, at(2026, 10, 21, 15), day(2026, 10, 19), day(2026, 10, 26)},
        {"en", us, P::thisWeek, at(2026, 10, 21, 15), day(2026, 10, 18), day(2026, 10, 25)},
        {"en", gb, P::thisWeek, at(2026, 10, 21, 15), day(2026, 10, 19), day(2026, 10, 26)},
        {"fr", us, P::thisWeek, at(2026, 10, 25, 23), day(2026, 10, 19), day(2026, 10, 26)},  // a Sunday, 169 h long
        {"fr", us, P::lastWeek, at(2026, 10, 21, 15), day(2026, 10, 12), day(2026, 10, 19)},
        {"fr", us, P::lastMonth, at(2027, 1, 10, 8), day(2026, 12, 1), day(2027, 1, 1)},
        {"fr", us, P::lastMonth, at(2028, 3, 15, 8), day(2028, 2, 1), day(2028, 3, 1)},
        {"fr", us, P::thisMonth, at(2027, 1, 31, 23), day(2027, 1, 1), day(2027, 2, 1)},
        {"fr", us, P::thisMonth, at(2026, 3, 29, 12), day(2026, 3, 1), day(2026, 4, 1)},
    };
    for (const Case& c : cases) {
        L10n::setLanguage(QString::fromLatin1(c.language));
        Format::setEnglish(c.english);
        const auto [start, end] = ReportPeriods::interval(c.period, c.now, 0, 0);
        EXPECT_EQ(start, c.start) << ReportPeriods::rawValue(c.period).toStdString() << " " << c.language;
        EXPECT_EQ(end, c.end) << ReportPeriods::rawValue(c.period).toStdString();
    }
    EXPECT_EQ(day(2026, 10, 26) - day(2026, 10, 19), 169 * 3600.0);
}

TEST(ReportPeriod, CustomDaysInEitherOrder) {
    LanguageScope scope;
    const auto same = ReportPeriods::interval(ReportPeriod::custom, 0, at(2026, 10, 5, 18), at(2026, 10, 5, 7));
    EXPECT_EQ(same, std::make_pair(day(2026, 10, 5), day(2026, 10, 6)));
    const auto swapped = ReportPeriods::interval(ReportPeriod::custom, 0, at(2026, 10, 9, 1), at(2026, 10, 5, 23));
    EXPECT_EQ(swapped, std::make_pair(day(2026, 10, 5), day(2026, 10, 10)));
}

TEST(ReportPeriod, RawValuesAndLabels) {
    EXPECT_EQ(ReportPeriods::all().size(), 5u);
    for (ReportPeriod p : ReportPeriods::all())
        EXPECT_EQ(ReportPeriods::fromRaw(ReportPeriods::rawValue(p)), p);
    for (const char* wrong : {"ThisWeek", "", "thisweek", "custom "})
        EXPECT_FALSE(ReportPeriods::fromRaw(QString::fromLatin1(wrong))) << wrong;
    EXPECT_EQ(ReportPeriods::label(ReportPeriod::thisMonth), QStringLiteral("Ce mois-ci"));
    EXPECT_EQ(ReportPeriods::label(ReportPeriod::custom), QStringLiteral("Personnalisée"));
}
