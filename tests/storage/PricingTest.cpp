#include "storage/Project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Project priced(Project::RateKind kind, std::int64_t rate, Project::Rounding rounding, double dayHours = 7,
               bool billable = true) {
    Project p;
    p.billable = billable;
    p.rateKind = kind;
    p.rateCents = rate;
    p.rounding = rounding;
    p.dayHours = dayHours;
    return p;
}

struct PriceCase {
    const char* label;
    Project project;
    double seconds;
    std::int64_t expected;
};

using K = Project::RateKind;
using R = Project::Rounding;

const PriceCase priceCases[] = {
    {"hourly, no rounding", priced(K::hour, 7000, R::none), 7800, 15167},
    {"hourly, quarter hour", priced(K::hour, 7000, R::quarterHour), 7800, 15750},
    {"hourly, half hour", priced(K::hour, 7000, R::halfHour), 7800, 17500},
    {"hourly, half day", priced(K::hour, 7000, R::halfDay), 7800, 24500},
    {"hourly, day", priced(K::hour, 7000, R::day), 7800, 49000},
    {"daily, 3 h of 7, no rounding", priced(K::day, 55000, R::none), 10800, 23571},
    {"daily, 3 h, half day", priced(K::day, 55000, R::halfDay), 10800, 27500},
    {"daily, 4 h, half day", priced(K::day, 55000, R::halfDay), 14400, 55000},
    {"daily, 7 h, day", priced(K::day, 55000, R::day), 25200, 55000},
    {"daily, day of 8 h, 6 h", priced(K::day, 60000, R::none, 8), 21600, 45000},
    {"not billable", priced(K::day, 55000, R::none, 7, false), 25200, 0},
    // What must price at nothing rather than at nonsense.
    {"zero seconds", priced(K::hour, 7000, R::quarterHour), 0, 0},
    {"negative seconds", priced(K::hour, 7000, R::none), -3600, 0},
    {"NaN seconds", priced(K::day, 55000, R::halfDay), std::nan(""), 0},
    {"infinite seconds", priced(K::hour, 7000, R::none), std::numeric_limits<double>::infinity(), 0},
    {"rate 0", priced(K::hour, 0, R::none), 3600, 0},
    {"negative rate", priced(K::hour, -7000, R::none), 3600, 0},
    {"daily rate, day length 0", priced(K::day, 55000, R::none, 0), 3600, 0},
    {"hourly half day, day length 0", priced(K::hour, 7000, R::halfDay, 0), 3600, 0},
    {"hourly, day length 0 not needed", priced(K::hour, 7000, R::quarterHour, 0), 3600, 7000},
    {"daily, NaN day length", priced(K::day, 55000, R::none, std::nan("")), 3600, 0},
    // A started unit counts whole; an exact unit does not start the next one.
    {"exact quarter hour", priced(K::hour, 7000, R::quarterHour), 900, 1750},
    {"one second past a half day", priced(K::day, 55000, R::halfDay), 12601, 55000},
    {"half a cent rounds away from zero", priced(K::hour, 1, R::none), 1800, 1},
};

class Pricing : public ::testing::TestWithParam<PriceCase> {};

TEST_P(Pricing, GivesTheExpectedCents) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(c.project.amountCentsForDaySeconds(c.seconds), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, Pricing, ::testing::ValuesIn(priceCases));

TEST(PricingLimits, AmountsBeyondTheRangeAreClamped) {
    const Project huge = priced(K::hour, std::numeric_limits<std::int64_t>::max(), R::none);
    EXPECT_EQ(huge.amountCentsForDaySeconds(3600.0 * 1e6), std::numeric_limits<std::int64_t>::max());
    const Project tinyDay = priced(K::day, 1'000'000'000'000, R::day, 1e-300);
    EXPECT_EQ(tinyDay.amountCentsForDaySeconds(86400), std::numeric_limits<std::int64_t>::max());
}

TEST(PricingLimits, AnInfiniteDayLengthNeverCrashes) {
    const Project p = priced(K::hour, 7000, R::halfDay, std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.amountCentsForDaySeconds(3600), 0);
}

TEST(ProjectRawValues, RoundTripAndRejectOtherTexts) {
    for (R r : {R::none, R::quarterHour, R::halfHour, R::halfDay, R::day})
        EXPECT_EQ(Project::roundingFromRaw(Project::rawValue(r)), r);
    EXPECT_EQ(Project::rawValue(R::quarterHour), QStringLiteral("quarterHour"));
    EXPECT_EQ(Project::roundingFromRaw(QStringLiteral("quarter")), std::nullopt);
    EXPECT_EQ(Project::rateKindFromRaw(QStringLiteral("hour")), K::hour);
    EXPECT_EQ(Project::rateKindFromRaw(QStringLiteral("day")), K::day);
    EXPECT_EQ(Project::rateKindFromRaw(QStringLiteral("Hour")), std::nullopt);
}

TEST(ProjectRawValues, RoundingLabels) {
    EXPECT_EQ(Project::label(R::none), QStringLiteral("Aucun"));
    EXPECT_EQ(Project::label(R::quarterHour), QStringLiteral("Au ¼ d'heure"));
    EXPECT_EQ(Project::label(R::halfHour), QStringLiteral("À la ½ heure"));
    EXPECT_EQ(Project::label(R::halfDay), QStringLiteral("À la ½ journée"));
    EXPECT_EQ(Project::label(R::day), QStringLiteral("À la journée"));
}

}
