#include "selfcheck/HolidaysCheck.h"

#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "selfcheck/SelfCheck.h"

#include <QSet>
#include <optional>

namespace CommandLineTools {

int testHolidays() {
    SelfCheck sc;
    using C = HolidayCountry;

    // Whether the year's built-in list has the day (and, when given, that name).
    const auto has = [&](HolidayCountry country, int year, int month, int day,
                         const std::optional<QString>& name = std::nullopt, bool alsace = false) {
        const QDate wanted(year, month, day);
        for (const Holiday& h : Holidays::builtIn(year, country, alsace))
            if (h.date == wanted &&
                (!name || h.name.normalized(QString::NormalizationForm_C) == name->normalized(QString::NormalizationForm_C)))
                return true;
        return false;
    };
    const auto count = [](HolidayCountry country, int year, bool alsace = false) {
        return Holidays::builtIn(year, country, alsace).size();
    };
    // Working days of a month for the country given, whatever the user chose;
    // a December also reads the next year's list.
    const auto working = [&](HolidayCountry country, int year, int month) {
        QSet<QDate> off;
        for (int y = year; y <= (month == 12 ? year + 1 : year); ++y)
            for (const Holiday& h : Holidays::builtIn(y, country, false))
                off.insert(h.date);
        const QDate start(year, month, 1);
        const QDate end = start.addMonths(1);
        int n = 0;
        for (QDate d = start; d < end; d = d.addDays(1))
            if (d.dayOfWeek() < Qt::Saturday && !off.contains(d))
                ++n;
        return n;
    };
    const auto workingCheck = [&](const QString& label, HolidayCountry country, int year, int month, int expected) {
        const int measured = working(country, year, month);
        sc.check(label + QString::number(measured) + QLatin1Char(')'), working(country, year, month) == expected);
    };
    const auto named = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };

    sc.check(QStringLiteral("Pâques 2025 = 20 avril, 2028 = 16 avril"),
             Holidays::easter(2025) == QDate(2025, 4, 20) && Holidays::easter(2028) == QDate(2028, 4, 16));
    sc.check(QStringLiteral("France : Lundi de Pentecôte 2026 = 25 mai, 2027 = 17 mai"),
             has(C::france, 2026, 5, 25, named("Lundi de Pentecôte")) &&
                 has(C::france, 2027, 5, 17, named("Lundi de Pentecôte")));
    sc.check(QStringLiteral("France : Ascension 2027 = 6 mai"), has(C::france, 2027, 5, 6, named("Ascension")));
    sc.check(QStringLiteral("France : 11 jours, 13 en Alsace-Moselle"),
             count(C::france, 2026) == 11 && count(C::france, 2026, true) == 13);
    sc.check(QStringLiteral("Alsace-Moselle : Vendredi saint 2027 = 26 mars, 26 décembre"),
             has(C::france, 2027, 3, 26, named("Vendredi saint"), true) &&
                 has(C::france, 2027, 12, 26, named("Saint-Étienne"), true) && !has(C::france, 2027, 3, 26));
    workingCheck(QStringLiteral("France : mai 2026, 17 jours ouvrés ("), C::france, 2026, 5, 17);

    sc.check(QStringLiteral("Belgique : Lundi de Pâques 2026 = 6 avril, Fête nationale 21 juillet"),
             has(C::belgium, 2026, 4, 6, named("Lundi de Pâques")) &&
                 has(C::belgium, 2026, 7, 21, named("Fête nationale")));
    sc.check(QStringLiteral("Belgique : Ascension 2027 = 6 mai, Lundi de Pentecôte 2025 = 9 juin"),
             has(C::belgium, 2027, 5, 6) && has(C::belgium, 2025, 6, 9));
    sc.check(QStringLiteral("Belgique : 10 jours, pas de 8 mai"),
             count(C::belgium, 2026) == 10 && !has(C::belgium, 2026, 5, 8));
    workingCheck(QStringLiteral("Belgique : novembre 2026, 20 jours ouvrés ("), C::belgium, 2026, 11, 20);

    sc.check(QStringLiteral("Luxembourg : Journée de l'Europe 9 mai (2019+), Fête nationale 23 juin"),
             has(C::luxembourg, 2026, 5, 9, named("Journée de l'Europe")) && !has(C::luxembourg, 2018, 5, 9) &&
                 has(C::luxembourg, 2026, 6, 23));
    sc.check(QStringLiteral("Luxembourg : Lundi de Pentecôte 2026 = 25 mai, 11 jours"),
             has(C::luxembourg, 2026, 5, 25) && count(C::luxembourg, 2026) == 11);
    workingCheck(QStringLiteral("Luxembourg : décembre 2026, 22 jours ouvrés ("), C::luxembourg, 2026, 12, 22);

    sc.check(QStringLiteral("Suisse : 1er août, Ascension 2026 = 14 mai, 4 jours"),
             has(C::switzerland, 2026, 8, 1, named("Fête nationale")) && has(C::switzerland, 2026, 5, 14) &&
                 count(C::switzerland, 2026) == 4);
    sc.check(QStringLiteral("Suisse : pas de Lundi de Pâques (cantonal)"), !has(C::switzerland, 2026, 4, 6));
    workingCheck(QStringLiteral("Suisse : août 2026, 21 jours ouvrés ("), C::switzerland, 2026, 8, 21);

    sc.check(QStringLiteral("Canada : fête de la Reine Victoria 2026 = 18 mai, 2027 = 24 mai, 2025 = 19 mai"),
             has(C::canada, 2026, 5, 18) && has(C::canada, 2027, 5, 24) && has(C::canada, 2025, 5, 19));
    sc.check(QStringLiteral("Canada : Action de grâce 2026 = 12 octobre, Fête du Travail = 7 septembre"),
             has(C::canada, 2026, 10, 12, named("Action de grâce")) &&
                 has(C::canada, 2026, 9, 7, named("Fête du Travail")));
    sc.check(QStringLiteral("Canada : Vendredi saint 2026 = 3 avril, 30 septembre (2021+)"),
             has(C::canada, 2026, 4, 3) && has(C::canada, 2026, 9, 30) && !has(C::canada, 2020, 9, 30));
    sc.check(QStringLiteral("Canada : Fête du Canada 2029 (dimanche) reportée au 2 juillet"),
             has(C::canada, 2029, 7, 2, named("Fête du Canada (reporté)")));
    sc.check(QStringLiteral("Canada : décembre 2027, Noël et lendemain reportés aux 27 et 28"),
             has(C::canada, 2027, 12, 27) && has(C::canada, 2027, 12, 28));

    sc.check(QStringLiteral("Royaume-Uni : début mai 2026 = 4 mai, printemps = 25 mai, été = 31 août"),
             has(C::unitedKingdom, 2026, 5, 4) && has(C::unitedKingdom, 2026, 5, 25) &&
                 has(C::unitedKingdom, 2026, 8, 31));
    sc.check(QStringLiteral("Royaume-Uni : début mai 2020 déplacé au 8 mai"),
             has(C::unitedKingdom, 2020, 5, 8) && !has(C::unitedKingdom, 2020, 5, 4));
    sc.check(QStringLiteral("Royaume-Uni : Boxing Day 2026 (samedi) reporté au lundi 28"),
             has(C::unitedKingdom, 2026, 12, 28, named("Lendemain de Noël (reporté)")));
    sc.check(QStringLiteral("Royaume-Uni : Noël 2027 (samedi) → lundi 27, Boxing Day (dimanche) → mardi 28"),
             has(C::unitedKingdom, 2027, 12, 27, named("Noël (reporté)")) &&
                 has(C::unitedKingdom, 2027, 12, 28, named("Lendemain de Noël (reporté)")));
    sc.check(QStringLiteral("Royaume-Uni : Noël 2022 (dimanche) → mardi 27, Boxing Day lundi 26"),
             has(C::unitedKingdom, 2022, 12, 27, named("Noël (reporté)")) && has(C::unitedKingdom, 2022, 12, 26));
    sc.check(QStringLiteral("Royaume-Uni : Jour de l'an 2028 (samedi) → lundi 3 janvier"),
             has(C::unitedKingdom, 2028, 1, 3));
    workingCheck(QStringLiteral("Royaume-Uni : décembre 2026, 21 jours ouvrés ("), C::unitedKingdom, 2026, 12, 21);

    sc.check(QStringLiteral("États-Unis : Thanksgiving 2026 = 26 novembre, 2027 = 25 novembre"),
             has(C::unitedStates, 2026, 11, 26, named("Thanksgiving")) && has(C::unitedStates, 2027, 11, 25));
    sc.check(QStringLiteral("États-Unis : Memorial Day 2026 = 25 mai, 2027 = 31 mai"),
             has(C::unitedStates, 2026, 5, 25) && has(C::unitedStates, 2027, 5, 31));
    sc.check(QStringLiteral("États-Unis : Martin Luther King 2026 = 19 janvier, Washington = 16 février"),
             has(C::unitedStates, 2026, 1, 19) && has(C::unitedStates, 2026, 2, 16));
    sc.check(QStringLiteral("États-Unis : 4 juillet 2026 (samedi) chômé le vendredi 3"),
             has(C::unitedStates, 2026, 7, 3, named("Jour de l'Indépendance (anticipé)")) &&
                 has(C::unitedStates, 2026, 7, 4));
    sc.check(QStringLiteral("États-Unis : 4 juillet 2027 (dimanche) chômé le lundi 5"),
             has(C::unitedStates, 2027, 7, 5, named("Jour de l'Indépendance (reporté)")));
    sc.check(QStringLiteral("États-Unis : Juneteenth 2027 (samedi) chômé le 18, absent avant 2021"),
             has(C::unitedStates, 2027, 6, 18) && !has(C::unitedStates, 2020, 6, 19));
    sc.check(QStringLiteral("États-Unis : Jour de l'an 2028 (samedi) chômé le 31 décembre 2027"),
             has(C::unitedStates, 2027, 12, 31, named("Jour de l'an (anticipé)")));
    sc.check(QStringLiteral("États-Unis : Columbus Day 2026 = 12 octobre, Labor Day = 7 septembre"),
             has(C::unitedStates, 2026, 10, 12) && has(C::unitedStates, 2026, 9, 7));
    workingCheck(QStringLiteral("États-Unis : novembre 2026, 19 jours ouvrés ("), C::unitedStates, 2026, 11, 19);
    workingCheck(QStringLiteral("États-Unis : juillet 2026, 22 jours ouvrés ("), C::unitedStates, 2026, 7, 22);

    sc.check(QStringLiteral("Allemagne : Vendredi saint 2026 = 3 avril, Lundi de Pentecôte 2027 = 17 mai"),
             has(C::germany, 2026, 4, 3) && has(C::germany, 2027, 5, 17, named("Lundi de Pentecôte")));
    sc.check(QStringLiteral("Allemagne : Unité allemande 3 octobre, 26 décembre, 9 jours"),
             has(C::germany, 2026, 10, 3, named("Jour de l'Unité allemande")) && has(C::germany, 2026, 12, 26) &&
                 count(C::germany, 2026) == 9);
    sc.check(QStringLiteral("Allemagne : Réforme 31 octobre 2017 seulement"),
             has(C::germany, 2017, 10, 31) && !has(C::germany, 2026, 10, 31));
    workingCheck(QStringLiteral("Allemagne : octobre 2026, 22 jours ouvrés ("), C::germany, 2026, 10, 22);

    // Every list sorted, one entry per day, every day inside its year.
    QStringList faulty;
    for (const HolidayCountry country : HolidayCountry::allCases())
        for (int year = 2020; year <= 2035; ++year) {
            const HolidayList list = Holidays::builtIn(year, country, true);
            QSet<QDate> distinct;
            bool sorted = true, inYear = true;
            for (qsizetype i = 0; i < list.size(); ++i) {
                distinct.insert(list[i].date);
                if (i > 0 && list[i].date < list[i - 1].date)
                    sorted = false;
                if (list[i].date.year() != year)
                    inYear = false;
            }
            if (distinct.size() != list.size() || !sorted || !inYear)
                faulty << country.label() + QLatin1Char(' ') + QString::number(year);
        }
    const QString sound = QStringLiteral("Listes triées, sans doublon, dans leur année (2020-2035)");
    sc.check(faulty.isEmpty() ? sound : sound + QStringLiteral(" : ") + faulty.join(QStringLiteral(", ")),
             faulty.isEmpty());

    sc.check(QStringLiteral("Tests : règles intégrées, jamais le calendrier du système"),
             !SystemHolidayCalendar::shared().activeTitle());

    return sc.exitStatus();
}

}
