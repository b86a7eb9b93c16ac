#include "selfcheck/PricingCheck.h"

#include "selfcheck/SelfCheck.h"
#include "storage/Format.h"
#include "storage/Project.h"

namespace CommandLineTools {

namespace {

struct Case {
    QString label;
    bool billable;
    Project::RateKind kind;
    std::int64_t rateCents;
    double dayHours;
    Project::Rounding rounding;
    double seconds;
    std::int64_t expected;
};

}

int testBilling() {
    using K = Project::RateKind;
    using R = Project::Rounding;
    const Case cases[] = {
        {QStringLiteral("70 €/h, 2 h 10, sans arrondi"), true, K::hour, 7000, 7.0, R::none, 7800, 15167},
        {QStringLiteral("70 €/h, 2 h 10, au ¼ h"), true, K::hour, 7000, 7.0, R::quarterHour, 7800, 15750},
        {QStringLiteral("TJM 550, 3 h sur 7 h, sans arrondi"), true, K::day, 55000, 7.0, R::none, 10800, 23571},
        {QStringLiteral("TJM 550, 3 h, à la ½ journée"), true, K::day, 55000, 7.0, R::halfDay, 10800, 27500},
        {QStringLiteral("TJM 550, 4 h, à la ½ journée"), true, K::day, 55000, 7.0, R::halfDay, 14400, 55000},
        {QStringLiteral("TJM 550, 7 h, à la journée"), true, K::day, 55000, 7.0, R::day, 25200, 55000},
        {QStringLiteral("TJM 600, journée de 8 h, 6 h"), true, K::day, 60000, 8.0, R::none, 21600, 45000},
        {QStringLiteral("Non facturable"), false, K::day, 55000, 7.0, R::none, 25200, 0},
    };
    SelfCheck run;
    for (const Case& c : cases) {
        Project p;
        p.color = QStringLiteral("lavender");
        p.billable = c.billable;
        p.rateKind = c.kind;
        p.rateCents = c.rateCents;
        p.dayHours = c.dayHours;
        p.rounding = c.rounding;
        const std::int64_t amount = p.amountCentsForDaySeconds(c.seconds);
        run.check(c.label + QStringLiteral(" : ") + Format::euros(amount) + QStringLiteral(" (attendu ") +
                      Format::euros(c.expected) + QLatin1Char(')'),
                  amount == c.expected);
    }
    return run.exitStatus();
}

}
