#include "../support/LanguageScope.h"
#include "platform/Settings.h"
#include "storage/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QTimeZone paris("Europe/Paris");
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return static_cast<double>(QDateTime(QDate(y, mo, d), QTime(h, mi, s), paris).toMSecsSinceEpoch()) / 1000.0;
}

// French money writes groups with a narrow no-break space and puts a no-break
// space before the symbol, as the French locale data does.
const QString groupSpace = QStringLiteral("\u202F");
const QString symbolSpace = QStringLiteral("\u00A0");

class FormatTest : public ::testing::Test {
protected:
    TemporarySettings settings;
    LanguageScope scope{QStringLiteral("fr")};
};

TEST_F(FormatTest, DurationsInFrench) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0 min"},      {0.5, "0 min"},     {1, "< 1 min"},     {59.9, "< 1 min"},
        {60, "1 min"},     {2700, "45 min"},   {3599, "59 min"},   {3600, "1 h 00"},
        {7800, "2 h 10"},  {36000, "10 h 00"}, {-30, "-1 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::duration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(FormatTest, DurationsInEnglish) {
    L10n::setLanguage(QStringLiteral("en"));
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0 min"}, {0.5, "0 min"}, {30, "< 1 min"}, {60, "1 min"}, {2700, "45 min"}, {3600, "1 h 00"}, {7800, "2 h 10"}};
    for (const auto& c : cases)
        EXPECT_EQ(Format::duration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(FormatTest, MoneyInFrenchEuros) {
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("EUR"));
    const struct {
        std::int64_t cents;
        QString text;
    } cases[] = {
        {7000, "70" + symbolSpace + "€"},
        {110000, "1" + groupSpace + "100" + symbolSpace + "€"},
        {1050, "10,50" + symbolSpace + "€"},
        {1005, "10,05" + symbolSpace + "€"},
        {0, "0" + symbolSpace + "€"},
        {-100, "-1" + symbolSpace + "€"},
        {-150, "-1,50" + symbolSpace + "€"},
        {82500, "825" + symbolSpace + "€"},
        {std::numeric_limits<std::int64_t>::max(),
         "92" + groupSpace + "233" + groupSpace + "720" + groupSpace + "368" + groupSpace + "547" + groupSpace +
             "758,07" + symbolSpace + "€"},
        {std::numeric_limits<std::int64_t>::min(),
         "-92" + groupSpace + "233" + groupSpace + "720" + groupSpace + "368" + groupSpace + "547" + groupSpace +
             "758,08" + symbolSpace + "€"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::euros(c.cents), c.text) << c.cents;
    EXPECT_EQ(Format::currencySymbol(), QStringLiteral("€"));
}

TEST_F(FormatTest, MoneyFollowsTheCurrencyAndLanguage) {
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("CHF"));
    EXPECT_EQ(Format::euros(1050), "10,50" + symbolSpace + "CHF");
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("USD"));
    EXPECT_EQ(Format::euros(7000), "70" + symbolSpace + "$US");
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("JPY"));
    EXPECT_EQ(Format::euros(7000), "70" + symbolSpace + "JPY");

    L10n::setLanguage(QStringLiteral("en"));
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("EUR"));
    EXPECT_EQ(Format::euros(82500), QStringLiteral("€825"));
    EXPECT_EQ(Format::euros(110050), QStringLiteral("€1,100.50"));
    EXPECT_EQ(Format::euros(-150), QStringLiteral("-€1.50"));
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("USD"));
    EXPECT_EQ(Format::euros(82550), QStringLiteral("$825.50"));
    EXPECT_EQ(Format::currencySymbol(), QStringLiteral("$"));
    Format::setEnglish(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Format::currencySymbol(), QStringLiteral("US$"));
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("GBP"));
    EXPECT_EQ(Format::euros(82500), QStringLiteral("£825"));
}

TEST_F(FormatTest, CurrencyResolution) {
    const QLocale swiss(QLocale::French, QLocale::Switzerland);
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale france(QLocale::French, QLocale::France);
    const struct {
        std::optional<QString> stored;
        QLocale user;
        const char* expected;
    } cases[] = {
        {QStringLiteral("JPY"), france, "JPY"},  // a stored choice is kept even outside the list
        {QStringLiteral("GBP"), swiss, "GBP"},
        {std::nullopt, swiss, "CHF"},
        {std::nullopt, japan, "EUR"},
        {std::nullopt, us, "USD"},
        {std::nullopt, france, "EUR"},
        {QString(), swiss, "CHF"},  // an empty text names no currency
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::resolveCurrency(c.stored, c.user), QString::fromLatin1(c.expected)) << c.expected;
    EXPECT_EQ(Format::currencies(), (QStringList{"EUR", "USD", "GBP", "CHF", "CAD"}));
}

TEST_F(FormatTest, CurrencyReadsThePreferenceAtEveryCall) {
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("CAD"));
    EXPECT_EQ(Format::currency(), QStringLiteral("CAD"));
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("JPY"));
    EXPECT_EQ(Format::currency(), QStringLiteral("JPY"));
    settings.settings().remove(QStringLiteral("currency"));
    EXPECT_TRUE(Format::currencies().contains(Format::currency()));
}

TEST_F(FormatTest, Hours) {
    EXPECT_EQ(Format::hours(9000), QStringLiteral("2,5 h"));
    EXPECT_EQ(Format::hours(7200), QStringLiteral("2 h"));
    EXPECT_EQ(Format::hours(0), QStringLiteral("0 h"));
    EXPECT_EQ(Format::hours(-60), QStringLiteral("0 h"));
    EXPECT_EQ(Format::hours(1234.5 * 3600), "1" + groupSpace + "234,5 h");
    // Under an hour, minutes: two minutes never read as no time at all.
    EXPECT_EQ(Format::hours(120), QStringLiteral("2 min"));
    EXPECT_EQ(Format::hours(3599), QStringLiteral("59 min"));
    EXPECT_EQ(Format::hours(30), QStringLiteral("< 1 min"));
    EXPECT_EQ(Format::hours(3600), QStringLiteral("1 h"));
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(Format::hours(9000), QStringLiteral("2.5 h"));
    EXPECT_EQ(Format::hours(120), QStringLiteral("2 min"));
    EXPECT_EQ(Format::hours(1234.5 * 3600), QStringLiteral("1,234.5 h"));
}

TEST_F(FormatTest, MinutesAndSecondsCountDown) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{-5, "0:00"}, {0, "0:00"}, {59.2, "1:00"}, {90.2, "1:31"}, {3600, "60:00"}, {61, "1:01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Format::clock(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(Format::countdown(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST_F(FormatTest, UnusableNumbersGiveATextInsteadOfACrash) {
    EXPECT_EQ(Format::duration(nan), QStringLiteral("0 min"));
    EXPECT_EQ(Format::clock(nan), QStringLiteral("0:00"));
    EXPECT_EQ(Format::clock(-inf), QStringLiteral("0:00"));
    EXPECT_EQ(Format::hours(nan), QStringLiteral("0 h"));
    for (double v : {inf, -inf, 1e300, -1e300, 9.3e18 * 60, std::numeric_limits<double>::max()}) {
        EXPECT_FALSE(Format::duration(v).isEmpty()) << v;
        EXPECT_FALSE(Format::clock(v).isEmpty()) << v;
        EXPECT_FALSE(Format::hours(v).isEmpty()) << v;
        EXPECT_FALSE(Format::clockTime(v).isEmpty()) << v;
        EXPECT_FALSE(Format::week(v).isEmpty()) << v;
        EXPECT_FALSE(Format::longDay(v).isEmpty()) << v;
    }
    // Huge finite values are clamped, never wrapped round to a negative count.
    EXPECT_TRUE(Format::duration(inf).contains(QStringLiteral(" h ")));
    EXPECT_FALSE(Format::clock(inf).startsWith(QLatin1Char('-')));
    EXPECT_FALSE(Format::clockTime(nan).isEmpty());
}

TEST_F(FormatTest, TimesOfDayInFrench) {
    const double t = at(2026, 10, 19, 9, 5, 7);
    EXPECT_EQ(Format::clockTime(t), QStringLiteral("09:05"));
    EXPECT_EQ(Format::clock(QDateTime(QDate(2026, 10, 19), QTime(9, 5, 7), paris)), QStringLiteral("09:05"));
    EXPECT_EQ(Format::time(t), QStringLiteral("09:05:07"));
    EXPECT_EQ(Format::hourMark(t), QStringLiteral("9 h 05"));
    EXPECT_EQ(Format::hourMark(at(2026, 10, 19, 9)), QStringLiteral("9 h"));
    EXPECT_EQ(Format::hourMark(at(2026, 10, 19, 14, 30)), QStringLiteral("14 h 30"));
    EXPECT_EQ(Format::time(at(2026, 10, 5, 14, 5)), QStringLiteral("14:05:00"));
}

TEST_F(FormatTest, TimesOfDayInEnglish) {
    L10n::setLanguage(QStringLiteral("en"));
    const double t = at(2026, 10, 19, 9, 5, 7);
    EXPECT_EQ(Format::clockTime(t), QStringLiteral("9:05 AM"));
    EXPECT_EQ(Format::time(at(2026, 10, 5, 14, 5)), QStringLiteral("14:05:00"));
    EXPECT_EQ(Format::hourMark(at(2026, 10, 19, 9)), QStringLiteral("9 AM"));
    EXPECT_EQ(Format::hourMark(t), QStringLiteral("9:05 AM"));
    EXPECT_EQ(Format::hourMark(at(2026, 10, 19, 15)), QStringLiteral("3 PM"));
    Format::setEnglish(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Format::clockTime(t), QStringLiteral("09:05"));
    EXPECT_EQ(Format::hourMark(at(2026, 10, 19, 15)), QStringLiteral("15"));
}

TEST_F(FormatTest, DayLabels) {
    EXPECT_EQ(Format::shortDay(at(2026, 10, 19, 9)), QStringLiteral("lu 19"));
    EXPECT_EQ(Format::shortDay(at(2026, 10, 25, 23, 30)), QStringLiteral("di 25"));
    EXPECT_EQ(Format::longDay(at(2026, 10, 19, 9)), QStringLiteral("Lundi 19 octobre"));
    EXPECT_EQ(Format::longDay(at(2026, 8, 1)), QStringLiteral("Samedi 1 août"));
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(Format::shortDay(at(2026, 10, 19, 9)), QStringLiteral("Mo 19"));
    EXPECT_EQ(Format::longDay(at(2026, 10, 19, 9)), QStringLiteral("Monday, October 19"));
}

TEST_F(FormatTest, FrenchWeekLabels) {
    const struct {
        QDate start;
        const char* text;
    } cases[] = {
        {QDate(2026, 10, 19), "Semaine du 19 → 25 octobre"},  // holds the change of clocks
        {QDate(2026, 9, 28), "Semaine du 28 septembre → 4 octobre"},
        {QDate(2025, 12, 29), "Semaine du 29 décembre → 4 janvier"},
        {QDate(2026, 2, 23), "Semaine du 23 février → 1 mars"},
        {QDate(2026, 3, 23), "Semaine du 23 → 29 mars"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::week(at(c.start.year(), c.start.month(), c.start.day())), QString::fromUtf8(c.text));
}

TEST_F(FormatTest, EnglishWeekLabelsGoThroughTheTable) {
    L10n::setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    EXPECT_EQ(Format::week(at(2026, 10, 19)), QStringLiteral("Week of October 19 – 25"));
    EXPECT_EQ(Format::week(at(2026, 9, 28)), QStringLiteral("Week of September 28 – October 4"));
    Format::setEnglish(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(Format::week(at(2026, 10, 19)), QStringLiteral("Week of 19–25 October"));
    EXPECT_EQ(Format::week(at(2026, 9, 28)), QStringLiteral("Week of 28 September – 4 October"));
}

}  // namespace
