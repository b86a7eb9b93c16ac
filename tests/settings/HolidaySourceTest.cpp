#include "settings/HolidaySource.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

TEST(HolidaySource, SourceLines) {
    LanguageScope french;
    const struct {
        std::optional<QString> active;
        HolidayCountry country;
        bool alsace;
        const char* line;
    } cases[] = {
        {std::nullopt, HolidayCountry::france, false, "Source\u202f: règles intégrées pour France, calculées sur cet ordinateur."},
        {std::nullopt, HolidayCountry::france, true,
         "Source\u202f: règles intégrées pour France (Alsace-Moselle), calculées sur cet ordinateur."},
        {std::nullopt, HolidayCountry::belgium, true, "Source\u202f: règles intégrées pour Belgique, calculées sur cet ordinateur."},
        {QStringLiteral("Jours fériés en France"), HolidayCountry::france, true,
         "Source\u202f: calendrier «\u00a0Jours fériés en France\u00a0» du système, lu sur cet ordinateur."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HolidaySource::line(c.active, c.country, c.alsace), QString::fromUtf8(c.line)) << c.line;
}

TEST(HolidaySource, PillsShowTheShortDateInTheLocalesOrder) {
    const Holiday christmas{QDate(2026, 12, 25), QStringLiteral("Noël")};
    EXPECT_EQ(HolidaySource::pill(christmas, QLocale(QStringLiteral("fr_FR"))), QStringLiteral("ven. 25 déc. · Noël"));
    EXPECT_EQ(HolidaySource::shortDate(christmas.date, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Fri, Dec 25"));
    EXPECT_EQ(HolidaySource::shortDate(christmas.date, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("Fri, 25 Dec"));
}
