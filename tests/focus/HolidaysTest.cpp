#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "platform/Settings.h"
#include "platform/fake/FakeCalendarStore.h"
#include "platform/fake/FakeClock.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QTimeZone>
#include <cmath>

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

TEST(HolidayPreferencesTest, SystemCalendarPreferredUnlessTurnedOff) {
    TemporarySettings settings;
    EXPECT_TRUE(Holidays::prefersSystemCalendar());
    EXPECT_FALSE(Holidays::alsaceMoselle());
    settings.settings().setValue(QStringLiteral("holidaysFromMacCalendar"), false);
    settings.settings().setValue(QStringLiteral("alsaceMoselle"), true);
    EXPECT_FALSE(Holidays::prefersSystemCalendar());
    EXPECT_TRUE(Holidays::alsaceMoselle());
}


// ---- built-in rules ------------------------------------------------------

QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

QStringList describe(const HolidayList& list) {
    QStringList out;
    for (const Holiday& h : list)
        out << h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name;
    return out;
}

TEST(EasterTest, SundayOfEachYearIncludingEarliestAndLatest) {
    const std::pair<int, const char*> cases[] = {
        {2024, "2024-03-31"}, {2025, "2025-04-20"}, {2026, "2026-04-05"}, {2027, "2027-03-28"},
        {2028, "2028-04-16"}, {2000, "2000-04-23"}, {2019, "2019-04-21"},
        {1818, "1818-03-22"}, {2285, "2285-03-22"},  // earliest possible: 22 March
        {1943, "1943-04-25"}, {2038, "2038-04-25"},  // latest possible: 25 April
    };
    for (const auto& [year, expected] : cases) {
        EXPECT_EQ(Holidays::easter(year), day(expected)) << year;
        EXPECT_EQ(Holidays::easter(year).dayOfWeek(), Qt::Sunday) << year;
    }
    EXPECT_FALSE(Holidays::easter(0).isValid());
    EXPECT_TRUE(Holidays::builtIn(0, HolidayCountry::france, false).isEmpty());
    EXPECT_TRUE(Holidays::builtIn(-5, HolidayCountry::unitedStates, false).isEmpty());
}

struct ListCase {
    HolidayCountry country;
    int year;
    bool alsace;
    QStringList expected;  // "yyyy-MM-dd name", in order
};

class BuiltInListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BuiltInListTest, WholeYear) {
    const ListCase& c = GetParam();
    EXPECT_EQ(describe(Holidays::builtIn(c.year, c.country, c.alsace)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    France, BuiltInListTest,
    ::testing::Values(
        ListCase{HolidayCountry::france, 2026, false,
                 {"2026-01-01 Jour de l'an", "2026-04-06 Lundi de Pâques", "2026-05-01 Fête du Travail",
                  "2026-05-08 Victoire 1945", "2026-05-14 Ascension", "2026-05-25 Lundi de Pentecôte",
                  "2026-07-14 Fête nationale", "2026-08-15 Assomption", "2026-11-01 Toussaint",
                  "2026-11-11 Armistice 1918", "2026-12-25 Noël"}},
        ListCase{HolidayCountry::france, 2027, true,
                 {"2027-01-01 Jour de l'an", "2027-03-26 Vendredi saint", "2027-03-29 Lundi de Pâques",
                  "2027-05-01 Fête du Travail", "2027-05-06 Ascension", "2027-05-08 Victoire 1945",
                  "2027-05-17 Lundi de Pentecôte", "2027-07-14 Fête nationale", "2027-08-15 Assomption",
                  "2027-11-01 Toussaint", "2027-11-11 Armistice 1918", "2027-12-25 Noël",
                  "2027-12-26 Saint-Étienne"}},
        // Ascension on 1 May: one entry carrying both names.
        ListCase{HolidayCountry::france, 2008, false,
                 {"2008-01-01 Jour de l'an", "2008-03-24 Lundi de Pâques", "2008-05-01 Fête du Travail / Ascension",
                  "2008-05-08 Victoire 1945", "2008-05-12 Lundi de Pentecôte", "2008-07-14 Fête nationale",
                  "2008-08-15 Assomption", "2008-11-01 Toussaint", "2008-11-11 Armistice 1918", "2008-12-25 Noël"}},
        // Latest Easter: 25 April.
        ListCase{HolidayCountry::france, 2038, true,
                 {"2038-01-01 Jour de l'an", "2038-04-23 Vendredi saint", "2038-04-26 Lundi de Pâques",
                  "2038-05-01 Fête du Travail", "2038-05-08 Victoire 1945", "2038-06-03 Ascension",
                  "2038-06-14 Lundi de Pentecôte", "2038-07-14 Fête nationale", "2038-08-15 Assomption",
                  "2038-11-01 Toussaint", "2038-11-11 Armistice 1918", "2038-12-25 Noël",
                  "2038-12-26 Saint-Étienne"}},
        // Earliest Easter: 22 March; Good Friday falls on 20 March.
        ListCase{HolidayCountry::france, 2285, true,
                 {"2285-01-01 Jour de l'an", "2285-03-20 Vendredi saint", "2285-03-23 Lundi de Pâques",
                  "2285-04-30 Ascension", "2285-05-01 Fête du Travail", "2285-05-08 Victoire 1945",
                  "2285-05-11 Lundi de Pentecôte", "2285-07-14 Fête nationale", "2285-08-15 Assomption",
                  "2285-11-01 Toussaint", "2285-11-11 Armistice 1918", "2285-12-25 Noël",
                  "2285-12-26 Saint-Étienne"}}));

INSTANTIATE_TEST_SUITE_P(
    Neighbours, BuiltInListTest,
    ::testing::Values(
        ListCase{HolidayCountry::belgium, 2026, true,  // the Alsace-Moselle flag is France's only
                 {"2026-01-01 Jour de l'an", "2026-04-06 Lundi de Pâques", "2026-05-01 Fête du Travail",
                  "2026-05-14 Ascension", "2026-05-25 Lundi de Pentecôte", "2026-07-21 Fête nationale",
                  "2026-08-15 Assomption", "2026-11-01 Toussaint", "2026-11-11 Armistice", "2026-12-25 Noël"}},
        ListCase{HolidayCountry::luxembourg, 2024, false,
                 {"2024-01-01 Jour de l'an", "2024-04-01 Lundi de Pâques", "2024-05-01 Fête du Travail",
                  "2024-05-09 Ascension / Journée de l'Europe", "2024-05-20 Lundi de Pentecôte",
                  "2024-06-23 Fête nationale", "2024-08-15 Assomption", "2024-11-01 Toussaint", "2024-12-25 Noël",
                  "2024-12-26 Saint-Étienne"}},
        ListCase{HolidayCountry::luxembourg, 2018, false,
                 {"2018-01-01 Jour de l'an", "2018-04-02 Lundi de Pâques", "2018-05-01 Fête du Travail",
                  "2018-05-10 Ascension", "2018-05-21 Lundi de Pentecôte", "2018-06-23 Fête nationale",
                  "2018-08-15 Assomption", "2018-11-01 Toussaint", "2018-12-25 Noël", "2018-12-26 Saint-Étienne"}},
        ListCase{HolidayCountry::switzerland, 2026, true,
                 {"2026-01-01 Nouvel an", "2026-05-14 Ascension", "2026-08-01 Fête nationale", "2026-12-25 Noël"}},
        ListCase{HolidayCountry::germany, 2017, false,
                 {"2017-01-01 Jour de l'an", "2017-04-14 Vendredi saint", "2017-04-17 Lundi de Pâques",
                  "2017-05-01 Fête du Travail", "2017-05-25 Ascension", "2017-06-05 Lundi de Pentecôte",
                  "2017-10-03 Jour de l'Unité allemande", "2017-10-31 500 ans de la Réforme", "2017-12-25 Noël",
                  "2017-12-26 Deuxième jour de Noël"}},
        ListCase{HolidayCountry::germany, 2038, false,
                 {"2038-01-01 Jour de l'an", "2038-04-23 Vendredi saint", "2038-04-26 Lundi de Pâques",
                  "2038-05-01 Fête du Travail", "2038-06-03 Ascension", "2038-06-14 Lundi de Pentecôte",
                  "2038-10-03 Jour de l'Unité allemande", "2038-12-25 Noël", "2038-12-26 Deuxième jour de Noël"}}));

INSTANTIATE_TEST_SUITE_P(
    Canada, BuiltInListTest,
    ::testing::Values(
        // Christmas on Saturday and Boxing Day on Sunday move to Monday and Tuesday.
        ListCase{HolidayCountry::canada, 2027, false,
                 {"2027-01-01 Jour de l'an", "2027-03-26 Vendredi saint", "2027-05-24 Fête de la Reine Victoria",
                  "2027-07-01 Fête du Canada", "2027-08-02 Congé civique", "2027-09-06 Fête du Travail",
                  "2027-09-30 Journée de la vérité et de la réconciliation", "2027-10-11 Action de grâce",
                  "2027-11-11 Jour du Souvenir", "2027-12-25 Noël", "2027-12-26 Lendemain de Noël",
                  "2027-12-27 Noël (reporté)", "2027-12-28 Lendemain de Noël (reporté)"}},
        // Canada Day, 30 September and 11 November all fall on Sundays.
        ListCase{HolidayCountry::canada, 2029, false,
                 {"2029-01-01 Jour de l'an", "2029-03-30 Vendredi saint", "2029-05-21 Fête de la Reine Victoria",
                  "2029-07-01 Fête du Canada", "2029-07-02 Fête du Canada (reporté)", "2029-08-06 Congé civique",
                  "2029-09-03 Fête du Travail", "2029-09-30 Journée de la vérité et de la réconciliation",
                  "2029-10-01 Journée de la vérité et de la réconciliation (reporté)",
                  "2029-10-08 Action de grâce", "2029-11-11 Jour du Souvenir",
                  "2029-11-12 Jour du Souvenir (reporté)", "2029-12-25 Noël", "2029-12-26 Lendemain de Noël"}},
        // New Year's Day on Saturday; no 30 September before 2021.
        ListCase{HolidayCountry::canada, 2011, false,
                 {"2011-01-01 Jour de l'an", "2011-01-03 Jour de l'an (reporté)", "2011-04-22 Vendredi saint",
                  "2011-05-23 Fête de la Reine Victoria", "2011-07-01 Fête du Canada", "2011-08-01 Congé civique",
                  "2011-09-05 Fête du Travail", "2011-10-10 Action de grâce", "2011-11-11 Jour du Souvenir",
                  "2011-12-25 Noël", "2011-12-26 Lendemain de Noël", "2011-12-27 Noël (reporté)"}}));

INSTANTIATE_TEST_SUITE_P(
    UnitedKingdom, BuiltInListTest,
    ::testing::Values(
        ListCase{HolidayCountry::unitedKingdom, 2026, false,
                 {"2026-01-01 Jour de l'an", "2026-04-03 Vendredi saint", "2026-04-06 Lundi de Pâques",
                  "2026-05-04 Jour férié de début mai", "2026-05-25 Jour férié de printemps",
                  "2026-08-31 Jour férié d'été", "2026-12-25 Noël", "2026-12-26 Lendemain de Noël",
                  "2026-12-28 Lendemain de Noël (reporté)"}},
        // Christmas on Sunday moves past Boxing Day on Monday; the jubilee and the funeral.
        ListCase{HolidayCountry::unitedKingdom, 2022, false,
                 {"2022-01-01 Jour de l'an", "2022-01-03 Jour de l'an (reporté)", "2022-04-15 Vendredi saint",
                  "2022-04-18 Lundi de Pâques", "2022-05-02 Jour férié de début mai",
                  "2022-06-02 Jour férié de printemps", "2022-06-03 Jubilé de platine de la Reine",
                  "2022-08-29 Jour férié d'été", "2022-09-19 Funérailles de la Reine", "2022-12-25 Noël",
                  "2022-12-26 Lendemain de Noël", "2022-12-27 Noël (reporté)"}},
        ListCase{HolidayCountry::unitedKingdom, 2020, false,
                 {"2020-01-01 Jour de l'an", "2020-04-10 Vendredi saint", "2020-04-13 Lundi de Pâques",
                  "2020-05-08 Jour férié de début mai", "2020-05-25 Jour férié de printemps",
                  "2020-08-31 Jour férié d'été", "2020-12-25 Noël", "2020-12-26 Lendemain de Noël",
                  "2020-12-28 Lendemain de Noël (reporté)"}},
        ListCase{HolidayCountry::unitedKingdom, 2027, false,
                 {"2027-01-01 Jour de l'an", "2027-03-26 Vendredi saint", "2027-03-29 Lundi de Pâques",
                  "2027-05-03 Jour férié de début mai", "2027-05-31 Jour férié de printemps",
                  "2027-08-30 Jour férié d'été", "2027-12-25 Noël", "2027-12-26 Lendemain de Noël",
                  "2027-12-27 Noël (reporté)", "2027-12-28 Lendemain de Noël (reporté)"}},
        ListCase{HolidayCountry::unitedKingdom, 2023, false,
                 {"2023-01-01 Jour de l'an", "2023-01-02 Jour de l'an (reporté)", "2023-04-07 Vendredi saint",
                  "2023-04-10 Lundi de Pâques", "2023-05-01 Jour férié de début mai",
                  "2023-05-08 Couronnement du Roi", "2023-05-29 Jour férié de printemps",
                  "2023-08-28 Jour férié d'été", "2023-12-25 Noël", "2023-12-26 Lendemain de Noël"}},
        ListCase{HolidayCountry::unitedKingdom, 2012, false,
                 {"2012-01-01 Jour de l'an", "2012-01-02 Jour de l'an (reporté)", "2012-04-06 Vendredi saint",
                  "2012-04-09 Lundi de Pâques", "2012-05-07 Jour férié de début mai",
                  "2012-06-04 Jour férié de printemps", "2012-06-05 Jubilé de diamant de la Reine",
                  "2012-08-27 Jour férié d'été", "2012-12-25 Noël", "2012-12-26 Lendemain de Noël"}}));

INSTANTIATE_TEST_SUITE_P(
    UnitedStates, BuiltInListTest,
    ::testing::Values(
        ListCase{HolidayCountry::unitedStates, 2026, false,
                 {"2026-01-01 Jour de l'an", "2026-01-19 Jour de Martin Luther King",
                  "2026-02-16 Anniversaire de Washington", "2026-05-25 Memorial Day", "2026-06-19 Juneteenth",
                  "2026-07-03 Jour de l'Indépendance (anticipé)", "2026-07-04 Jour de l'Indépendance",
                  "2026-09-07 Fête du Travail", "2026-10-12 Columbus Day", "2026-11-11 Jour des anciens combattants",
                  "2026-11-26 Thanksgiving", "2026-12-25 Noël"}},
        // Ends with the observed New Year's Day of 2028, a Saturday.
        ListCase{HolidayCountry::unitedStates, 2027, false,
                 {"2027-01-01 Jour de l'an", "2027-01-18 Jour de Martin Luther King",
                  "2027-02-15 Anniversaire de Washington", "2027-05-31 Memorial Day",
                  "2027-06-18 Juneteenth (anticipé)", "2027-06-19 Juneteenth", "2027-07-04 Jour de l'Indépendance",
                  "2027-07-05 Jour de l'Indépendance (reporté)", "2027-09-06 Fête du Travail",
                  "2027-10-11 Columbus Day", "2027-11-11 Jour des anciens combattants", "2027-11-25 Thanksgiving",
                  "2027-12-24 Noël (anticipé)", "2027-12-25 Noël", "2027-12-31 Jour de l'an (anticipé)"}},
        // Its own Saturday New Year's Day has no observed day in this list.
        ListCase{HolidayCountry::unitedStates, 2028, false,
                 {"2028-01-01 Jour de l'an", "2028-01-17 Jour de Martin Luther King",
                  "2028-02-21 Anniversaire de Washington", "2028-05-29 Memorial Day", "2028-06-19 Juneteenth",
                  "2028-07-04 Jour de l'Indépendance", "2028-09-04 Fête du Travail", "2028-10-09 Columbus Day",
                  "2028-11-10 Jour des anciens combattants (anticipé)", "2028-11-11 Jour des anciens combattants",
                  "2028-11-23 Thanksgiving", "2028-12-25 Noël"}},
        ListCase{HolidayCountry::unitedStates, 2020, false,
                 {"2020-01-01 Jour de l'an", "2020-01-20 Jour de Martin Luther King",
                  "2020-02-17 Anniversaire de Washington", "2020-05-25 Memorial Day",
                  "2020-07-03 Jour de l'Indépendance (anticipé)", "2020-07-04 Jour de l'Indépendance",
                  "2020-09-07 Fête du Travail", "2020-10-12 Columbus Day",
                  "2020-11-11 Jour des anciens combattants", "2020-11-26 Thanksgiving", "2020-12-25 Noël"}}));

struct CountCase {
    HolidayCountry country;
    int year;
    bool alsace;
    qsizetype count;
};

TEST(BuiltInCountTest, EntriesPerYear) {
    const CountCase cases[] = {
        {HolidayCountry::france, 2026, false, 11}, {HolidayCountry::france, 2026, true, 13},
        {HolidayCountry::france, 1997, false, 10}, {HolidayCountry::belgium, 2030, false, 10},
        {HolidayCountry::luxembourg, 2018, false, 10}, {HolidayCountry::luxembourg, 2019, false, 11},
        {HolidayCountry::luxembourg, 2026, false, 11}, {HolidayCountry::switzerland, 2031, false, 4},
        {HolidayCountry::germany, 2026, false, 9},  {HolidayCountry::germany, 2017, false, 10},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(Holidays::builtIn(c.year, c.country, c.alsace).size(), c.count)
            << c.country.label().toStdString() << ' ' << c.year << (c.alsace ? " Alsace-Moselle" : "");
    const HolidayList france1997 = Holidays::builtIn(1997, HolidayCountry::france, false);
    EXPECT_TRUE(france1997.contains(Holiday{day("1997-05-08"), QStringLiteral("Victoire 1945 / Ascension")}));
}

TEST(BuiltInSoundnessTest, SortedUniqueAndInsideTheYear) {
    for (const HolidayCountry country : HolidayCountry::allCases())
        for (const bool alsace : {false, true})
            for (int year = 1990; year <= 2060; ++year) {
                const HolidayList list = Holidays::builtIn(year, country, alsace);
                ASSERT_FALSE(list.isEmpty());
                for (qsizetype i = 0; i < list.size(); ++i) {
                    EXPECT_EQ(list[i].date.year(), year) << country.id().toStdString() << ' ' << year;
                    if (i > 0) {
                        EXPECT_LT(list[i - 1].date, list[i].date) << country.id().toStdString() << ' ' << year;
                    }
                }
            }
}

TEST(BuiltInSubstituteTest, MovedDaysAreWeekdaysAndNeverShared) {
    // Every substitute or observed day is a weekday and carries one name only.
    for (const HolidayCountry country :
         {HolidayCountry::canada, HolidayCountry::unitedKingdom, HolidayCountry::unitedStates})
        for (int year = 2000; year <= 2060; ++year)
            for (const Holiday& h : Holidays::builtIn(year, country, false))
                if (h.name.contains(QStringLiteral("(reporté)")) || h.name.contains(QStringLiteral("(anticipé)"))) {
                    EXPECT_LT(h.date.dayOfWeek(), Qt::Saturday) << h.date.toString(Qt::ISODate).toStdString();
                    EXPECT_FALSE(h.name.contains(QStringLiteral(" / "))) << h.name.toStdString();
                }
}

TEST(LocalizedNameTest, SuffixTranslatedApartExceptNewYear) {
    // Without a translator every key reads as itself: the split must not lose text.
    const char* names[] = {"Noël (reporté)", "Jour de l'an (anticipé)", "Jour de l'an (reporté)", "Noël",
                           "Fête du Canada (reporté)", "Jour (sans fin", "Nom (a) (b)"};
    for (const char* name : names)
        EXPECT_EQ(Holidays::localizedName(QString::fromUtf8(name)), QString::fromUtf8(name)) << name;
}


// ---- queries -------------------------------------------------------------

// Built-in rules only, a pinned time zone and preferences of its own; the
// system's holiday calendar is a fake store that grants nothing.
class HolidayQueriesTest : public ::testing::Test {
protected:
    HolidayQueriesTest() : calendar_(&store_) {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        SystemHolidayCalendar::setShared(&calendar_);
        store_.setAccess(CalendarStore::Access::denied);
    }
    ~HolidayQueriesTest() override {
        SystemHolidayCalendar::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }
    void choose(HolidayCountry country, bool alsace = false) {
        settings_.settings().setValue(QStringLiteral("holidayCountry"), country.rawValue());
        settings_.settings().setValue(QStringLiteral("alsaceMoselle"), alsace);
    }
    static double at(int y, int m, int d, int h = 0, int min = 0) { return Format::calendar().date(y, m, d, h, min); }
    static QStringList days(const HolidayList& list) {
        QStringList out;
        for (const Holiday& h : list)
            out << h.date.toString(Qt::ISODate);
        return out;
    }

    TemporarySettings settings_;
    FakeCalendarStore store_;
    SystemHolidayCalendar calendar_;
};

struct WorkingCase {
    HolidayCountry country;
    int year;
    int month;
    bool alsace;
    int expected;
};

TEST_F(HolidayQueriesTest, WorkingDaysOfAMonth) {
    const WorkingCase cases[] = {
        {HolidayCountry::france, 2026, 5, false, 17},
        {HolidayCountry::france, 2026, 10, false, 22},
        {HolidayCountry::france, 2026, 11, false, 20},
        {HolidayCountry::france, 2026, 4, false, 21},
        {HolidayCountry::france, 2026, 4, true, 20},   // Good Friday in Alsace-Moselle
        {HolidayCountry::france, 2026, 3, false, 22},  // clocks change on 29 March
        {HolidayCountry::belgium, 2026, 11, false, 20},
        {HolidayCountry::luxembourg, 2026, 12, false, 22},
        {HolidayCountry::switzerland, 2026, 8, false, 21},
        {HolidayCountry::canada, 2027, 12, false, 21},  // Christmas and Boxing Day moved to 27 and 28
        {HolidayCountry::unitedKingdom, 2026, 12, false, 21},  // Boxing Day moved to Monday 28
        {HolidayCountry::unitedStates, 2026, 11, false, 19},
        {HolidayCountry::unitedStates, 2026, 7, false, 22},  // 4 July observed on Friday 3
        {HolidayCountry::unitedStates, 2027, 12, false, 21},  // Christmas and New Year observed on 24 and 31
        {HolidayCountry::germany, 2026, 10, false, 22},
    };
    for (const WorkingCase& c : cases) {
        choose(c.country, c.alsace);
        const double start = at(c.year, c.month, 1);
        EXPECT_EQ(Holidays::workingDays(start, Format::calendar().addMonths(start, 1)), c.expected)
            << c.country.id().toStdString() << ' ' << c.year << '-' << c.month;
    }
}

TEST_F(HolidayQueriesTest, SpanStartsAtItsDayAndExcludesItsEnd) {
    choose(HolidayCountry::france);
    EXPECT_EQ(days(Holidays::holidays(at(2026, 4, 1), at(2026, 5, 1))), QStringList{"2026-04-06"});
    EXPECT_EQ(days(Holidays::holidays(at(2026, 5, 1, 15), at(2026, 5, 2))), QStringList{"2026-05-01"});
    EXPECT_EQ(days(Holidays::holidays(at(2026, 12, 15), at(2027, 1, 15))),
              QStringList({"2026-12-25", "2027-01-01"}));
    EXPECT_TRUE(Holidays::holidays(at(2027, 1, 15), at(2026, 12, 15)).isEmpty());
    EXPECT_TRUE(Holidays::holidays(NAN, at(2026, 12, 15)).isEmpty());
    EXPECT_EQ(Holidays::holidays(at(2026, 7, 14, 15), at(2026, 7, 14, 15)).value(0).name,
              QStringLiteral("Fête nationale"));
}

TEST_F(HolidayQueriesTest, IsHolidayAnyTimeOfTheDay) {
    choose(HolidayCountry::france);
    EXPECT_TRUE(Holidays::isHoliday(at(2026, 7, 14, 18, 30)));
    EXPECT_TRUE(Holidays::isHoliday(at(2026, 7, 14, 23, 59)));
    EXPECT_FALSE(Holidays::isHoliday(at(2026, 7, 13, 18, 30)));
    EXPECT_TRUE(Holidays::isHoliday(QDate(2026, 12, 25)));
    EXPECT_FALSE(Holidays::isHoliday(QDate()));
    EXPECT_FALSE(Holidays::isHoliday(NAN));
    choose(HolidayCountry::france, true);
    EXPECT_TRUE(Holidays::isHoliday(QDate(2026, 12, 26)));
}

TEST_F(HolidayQueriesTest, UpcomingWithinOneYear) {
    choose(HolidayCountry::france);
    EXPECT_EQ(days(Holidays::upcoming(3, at(2026, 12, 20, 9))), QStringList({"2026-12-25", "2027-01-01", "2027-03-29"}));
    EXPECT_EQ(days(Holidays::upcoming(1, at(2026, 12, 25, 20))), QStringList{"2026-12-25"});
    EXPECT_EQ(Holidays::upcoming(50, at(2026, 1, 2)).size(), 11);  // up to 1 January 2027 excluded
    EXPECT_TRUE(Holidays::upcoming(0, at(2026, 1, 2)).isEmpty());
    EXPECT_TRUE(Holidays::upcoming(-3, at(2026, 1, 2)).isEmpty());
}

TEST_F(HolidayQueriesTest, WeekdayHolidaysLeaveWeekendsOut) {
    choose(HolidayCountry::unitedStates);
    const HolidayList july = Holidays::weekdayHolidays(at(2026, 7, 1), at(2026, 8, 1));
    ASSERT_EQ(july.size(), 1);
    EXPECT_EQ(july[0], (Holiday{QDate(2026, 7, 3), QStringLiteral("Jour de l'Indépendance (anticipé)")}));
    EXPECT_EQ(july[0].start(), at(2026, 7, 3));
}

TEST_F(HolidayQueriesTest, WorkingDaysOfShortSpans) {
    choose(HolidayCountry::france);
    EXPECT_EQ(Holidays::workingDays(at(2026, 6, 2), at(2026, 6, 2)), 0);
    EXPECT_EQ(Holidays::workingDays(at(2026, 6, 2, 15), at(2026, 6, 2, 15)), 1);
    EXPECT_EQ(Holidays::workingDays(at(2026, 7, 14, 15), at(2026, 7, 14, 16)), 0);
    EXPECT_EQ(Holidays::workingDays(at(2026, 6, 5), at(2026, 6, 8)), 1);  // Friday, weekend
    EXPECT_EQ(Holidays::workingDays(at(2026, 6, 8), at(2026, 6, 1)), 0);
    EXPECT_EQ(Holidays::workingDays(at(2026, 1, 1), at(2027, 1, 1)), 252);
    EXPECT_EQ(Holidays::workingDays(INFINITY, at(2027, 1, 1)), 0);
}

TEST_F(HolidayQueriesTest, SystemCalendarPreferredWhenItAnswers) {
    FakeClock clock(Format::calendar().date(2026, 6, 1));
    Clock::setShared(&clock);
    store_.setAccess(CalendarStore::Access::fullAccess);
    store_.addCalendar({QStringLiteral("fr"), QStringLiteral("Jours fériés en France"), false, false});
    store_.addEvent({QStringLiteral("e1"), QStringLiteral("Fête nationale"), true, at(2026, 7, 14), at(2026, 7, 15),
                     QStringLiteral("fr"), {}});
    choose(HolidayCountry::france);
    const HolidayList fromSystem{{QDate(2026, 7, 14), QStringLiteral("Fête nationale")}};

    EXPECT_EQ(Holidays::holidaysOfYear(2026), fromSystem);
    EXPECT_FALSE(Holidays::isHoliday(QDate(2026, 12, 25)));  // the calendar's list replaces the rules
    EXPECT_EQ(Holidays::holidaysOfYear(2027).size(), 11);    // a year it does not cover

    settings_.settings().setValue(QStringLiteral("holidaysFromMacCalendar"), false);
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 11);
    settings_.settings().remove(QStringLiteral("holidaysFromMacCalendar"));

    choose(HolidayCountry::france, true);
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 13);
    choose(HolidayCountry::france);

    Holidays::builtInOnly = true;
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 11);
    Holidays::builtInOnly = false;
    EXPECT_EQ(Holidays::holidaysOfYear(2026), fromSystem);
    Clock::setShared(nullptr);
}


// ---- English table --------------------------------------------------------

TEST(HolidayNamesInEnglishTest, SuffixTranslatedApartAndNewYearAsOneKey) {
    const QString previous = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    const HolidayList us = Holidays::builtIn(2027, HolidayCountry::unitedStates, false);
    const QString label = HolidayCountry(HolidayCountry::unitedKingdom).label();
    L10n::removeTranslator();
    L10n::setLanguage(previous);

    const auto nameOn = [&](QDate d) {
        for (const Holiday& h : us)
            if (h.date == d)
                return h.name;
        return QString();
    };
    EXPECT_EQ(nameOn(QDate(2027, 12, 25)), QStringLiteral("Christmas Day"));
    EXPECT_EQ(nameOn(QDate(2027, 7, 5)), QStringLiteral("Independence Day (observed)"));
    EXPECT_EQ(nameOn(QDate(2027, 12, 31)), QStringLiteral("New Year's Day (observed)"));
    EXPECT_EQ(label, QStringLiteral("United Kingdom"));
    // Back in French once the table is gone.
    EXPECT_EQ(HolidayCountry(HolidayCountry::germany).label(), QStringLiteral("Allemagne"));
}

}
