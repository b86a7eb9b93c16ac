#include "settings/HolidaySource.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

TEST(HolidaySource, SourceLines) {
    LanguageScope french;
    using System = HolidaySource::SystemCalendar;
    const QString fr = QStringLiteral("Jours fériés en France");
    const char* base = "Source\u202f: règles intégrées pour France, calculées sur cet ordinateur.";
    const char* alsaceBase = "Source\u202f: règles intégrées pour France (Alsace-Moselle), calculées sur cet ordinateur.";
    const char* showEvents =
        " Si vous affichez vos rendez-vous, Orvalie pourra aussi lire le calendrier «\u00a0Jours fériés\u00a0» du "
        "système.";
    const struct {
        System system;
        HolidayCountry country;
        bool alsace;
        QString line;
    } cases[] = {
        // A calendar in use names itself, whatever else holds.
        {{fr, fr, true, true}, HolidayCountry::france, true,
         QStringLiteral("Source\u202f: calendrier «\u00a0Jours fériés en France\u00a0» du système, lu sur cet ordinateur.")},
        // Detected but not in use.
        {{std::nullopt, fr, true, true}, HolidayCountry::france, true,
         QString::fromUtf8(alsaceBase) +
             QStringLiteral(" Le calendrier du système ne connaît pas les jours fériés d'Alsace-Moselle.")},
        {{std::nullopt, fr, false, true}, HolidayCountry::france, true, QString::fromUtf8(alsaceBase)},
        {{std::nullopt, fr, false, true}, HolidayCountry::france, false, QString::fromUtf8(base)},
        {{std::nullopt, fr, true, false}, HolidayCountry::france, false, QString::fromUtf8(base) + QString::fromUtf8(showEvents)},
        // None detected.
        {{std::nullopt, std::nullopt, true, true}, HolidayCountry::belgium, true,
         QStringLiteral("Source\u202f: règles intégrées pour Belgique, calculées sur cet ordinateur. Aucun calendrier "
                        "«\u00a0Jours fériés\u00a0» n'a été trouvé dans les calendriers du bureau pour ce pays.")},
        {{std::nullopt, std::nullopt, true, false}, HolidayCountry::france, false,
         QString::fromUtf8(base) + QString::fromUtf8(showEvents)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HolidaySource::line(c.system, c.country, c.alsace), c.line) << c.line.toStdString();
}

TEST(HolidaySource, PillsShowTheShortDateInTheLocalesOrder) {
    const Holiday christmas{QDate(2026, 12, 25), QStringLiteral("Noël")};
    EXPECT_EQ(HolidaySource::pill(christmas, QLocale(QStringLiteral("fr_FR"))), QStringLiteral("ven. 25 déc. · Noël"));
    EXPECT_EQ(HolidaySource::shortDate(christmas.date, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Fri, Dec 25"));
    EXPECT_EQ(HolidaySource::shortDate(christmas.date, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("Fri, 25 Dec"));
}
