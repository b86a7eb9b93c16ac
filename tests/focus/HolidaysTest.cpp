#include "focus/Holidays.h"
#include "platform/Settings.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Sets the default locale for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QString& name) : previous_(QLocale()) { QLocale::setDefault(QLocale(name)); }
    ~ScopedLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

TEST(HolidayCountryTest, RawValuesAreExactTwoLetterCodes) {
    EXPECT_EQ(HolidayCountry::fromRaw(QStringLiteral("gb")), HolidayCountry::unitedKingdom);
    EXPECT_EQ(HolidayCountry::fromRaw(QStringLiteral("de")), HolidayCountry::germany);
    EXPECT_FALSE(HolidayCountry::fromRaw(QStringLiteral("uk")));
    EXPECT_FALSE(HolidayCountry::fromRaw(QStringLiteral("GB")));
    EXPECT_FALSE(HolidayCountry::fromRaw(QString()));
    for (const HolidayCountry country : HolidayCountry::allCases())
        EXPECT_EQ(HolidayCountry::fromRaw(country.rawValue()), country);
}

TEST(HolidayCountryTest, CasesAndLabelsInPickerOrder) {
    QStringList raws, labels;
    for (const HolidayCountry country : HolidayCountry::allCases()) {
        raws << country.id();
        labels << country.label();
        EXPECT_FALSE(country.scope().isEmpty());
    }
    EXPECT_EQ(raws, QStringList({"fr", "be", "lu", "ch", "ca", "gb", "us", "de"}));
    EXPECT_EQ(labels, QStringList({"France", "Belgique", "Luxembourg", "Suisse", "Canada", "Royaume-Uni",
                                   "États-Unis", "Allemagne"}));
}

struct CountryCase {
    const char* stored;  // nullptr: no preference
    const char* locale;
    HolidayCountry expected;
};

class ChosenCountryTest : public ::testing::TestWithParam<CountryCase> {};

TEST_P(ChosenCountryTest, PreferenceThenRegionThenFrance) {
    const CountryCase& c = GetParam();
    TemporarySettings settings;
    if (c.stored)
        settings.settings().setValue(QStringLiteral("holidayCountry"), QString::fromUtf8(c.stored));
    ScopedLocale locale(QString::fromUtf8(c.locale));
    EXPECT_EQ(Holidays::country(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ChosenCountryTest,
                         ::testing::Values(CountryCase{nullptr, "en_GB", HolidayCountry::unitedKingdom},
                                           CountryCase{nullptr, "it_IT", HolidayCountry::france},
                                           CountryCase{"xx", "de_DE", HolidayCountry::germany},
                                           CountryCase{"FR", "nl_BE", HolidayCountry::belgium},
                                           CountryCase{"us", "fr_FR", HolidayCountry::unitedStates},
                                           CountryCase{"", "fr_CA", HolidayCountry::canada},
                                           CountryCase{nullptr, "C", HolidayCountry::france}));

TEST(HolidayPreferencesTest, MacCalendarPreferredUnlessTurnedOff) {
    TemporarySettings settings;
    EXPECT_TRUE(Holidays::prefersMacCalendar());
    EXPECT_FALSE(Holidays::alsaceMoselle());
    settings.settings().setValue(QStringLiteral("holidaysFromMacCalendar"), false);
    settings.settings().setValue(QStringLiteral("alsaceMoselle"), true);
    EXPECT_FALSE(Holidays::prefersMacCalendar());
    EXPECT_TRUE(Holidays::alsaceMoselle());
}

}
