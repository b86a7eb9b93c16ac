#include "focus/Holidays.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

// The built-in rules: fixed dates, days placed around Easter, nth-weekday days
// and the substitute or observed days of countries that move weekend holidays.
namespace Holidays {
namespace {

// 1 Sunday … 7 Saturday, as in the rule tables.
int weekday(QDate d) { return d.dayOfWeek() % 7 + 1; }
bool isWeekend(QDate d) {
    const int w = weekday(d);
    return w == 1 || w == 7;
}
constexpr int monday = 2;
constexpr int thursday = 5;

QDate nthWeekday(int year, int month, int weekdayNumber, int n) {
    const QDate first(year, month, 1);
    return first.addDays((weekdayNumber - weekday(first) + 7) % 7 + 7 * (n - 1));
}

QDate lastWeekday(int year, int month, int weekdayNumber) {
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
    return last.addDays(-((weekday(last) - weekdayNumber + 7) % 7));
}

QDate mondayOnOrBefore(int year, int month, int day) {
    const QDate d(year, month, day);
    return d.addDays(-((weekday(d) - monday + 7) % 7));
}

// A rule's entry before its name is looked up: the French name is the key.
struct Entry {
    QDate date;
    QString name;
};
using Entries = QList<Entry>;

QString raw(const char* name) { return QString::fromUtf8(name); }

const char* const movedLater = QT_TRANSLATE_NOOP("Holidays", "(reporté)");
const char* const movedEarlier = QT_TRANSLATE_NOOP("Holidays", "(anticipé)");
// Keys of their own, so a translation can say "New Year's Day (observed)".
[[maybe_unused]] const char* const newYearKeys[] = {QT_TRANSLATE_NOOP("Holidays", "Jour de l'an (reporté)"),
                                                    QT_TRANSLATE_NOOP("Holidays", "Jour de l'an (anticipé)")};

QString suffixed(const QString& name, const char* suffix) { return name + QLatin1Char(' ') + raw(suffix); }

Entries stableByDate(Entries entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
    return entries;
}

// The list followed by one substitute per weekend entry: the next day that is
// no weekend day and not already a holiday or a substitute of this list.
Entries substituted(const Entries& list) {
    QSet<QDate> taken;
    for (const Entry& e : list)
        if (!isWeekend(e.date))
            taken.insert(e.date);
    Entries result = list;
    for (const Entry& e : stableByDate(list)) {
        if (!isWeekend(e.date))
            continue;
        QDate day = e.date;
        while (isWeekend(day) || taken.contains(day))
            day = day.addDays(1);
        taken.insert(day);
        result.append({day, suffixed(e.name, movedLater)});
    }
    return result;
}

Entries france(int year, bool alsaceMoselle) {
    const QDate e = easter(year);
    Entries list = {
        {QDate(year, 1, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Jour de l'an"))},
        {e.addDays(1), raw(QT_TRANSLATE_NOOP("Holidays", "Lundi de Pâques"))},
        {QDate(year, 5, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Fête du Travail"))},
        {QDate(year, 5, 8), raw(QT_TRANSLATE_NOOP("Holidays", "Victoire 1945"))},
        {e.addDays(39), raw(QT_TRANSLATE_NOOP("Holidays", "Ascension"))},
        {e.addDays(50), raw(QT_TRANSLATE_NOOP("Holidays", "Lundi de Pentecôte"))},
        {QDate(year, 7, 14), raw(QT_TRANSLATE_NOOP("Holidays", "Fête nationale"))},
        {QDate(year, 8, 15), raw(QT_TRANSLATE_NOOP("Holidays", "Assomption"))},
        {QDate(year, 11, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Toussaint"))},
        {QDate(year, 11, 11), raw(QT_TRANSLATE_NOOP("Holidays", "Armistice 1918"))},
        {QDate(year, 12, 25), raw(QT_TRANSLATE_NOOP("Holidays", "Noël"))},
    };
    if (alsaceMoselle) {
        list.append({e.addDays(-2), raw(QT_TRANSLATE_NOOP("Holidays", "Vendredi saint"))});
        list.append({QDate(year, 12, 26), raw(QT_TRANSLATE_NOOP("Holidays", "Saint-Étienne"))});
    }
    return list;
}

Entries belgium(int year) {
    const QDate e = easter(year);
    return {
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {e.addDays(1), raw("Lundi de Pâques")},
        {QDate(year, 5, 1), raw("Fête du Travail")},
        {e.addDays(39), raw("Ascension")},
        {e.addDays(50), raw("Lundi de Pentecôte")},
        {QDate(year, 7, 21), raw("Fête nationale")},
        {QDate(year, 8, 15), raw("Assomption")},
        {QDate(year, 11, 1), raw("Toussaint")},
        {QDate(year, 11, 11), raw(QT_TRANSLATE_NOOP("Holidays", "Armistice"))},
        {QDate(year, 12, 25), raw("Noël")},
    };
}

Entries luxembourg(int year) {
    const QDate e = easter(year);
    Entries list = {
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {e.addDays(1), raw("Lundi de Pâques")},
        {QDate(year, 5, 1), raw("Fête du Travail")},
        {e.addDays(39), raw("Ascension")},
        {e.addDays(50), raw("Lundi de Pentecôte")},
        {QDate(year, 6, 23), raw("Fête nationale")},
        {QDate(year, 8, 15), raw("Assomption")},
        {QDate(year, 11, 1), raw("Toussaint")},
        {QDate(year, 12, 25), raw("Noël")},
        {QDate(year, 12, 26), raw("Saint-Étienne")},
    };
    if (year >= 2019)
        list.append({QDate(year, 5, 9), raw(QT_TRANSLATE_NOOP("Holidays", "Journée de l'Europe"))});
    return list;
}

Entries switzerland(int year) {
    return {
        {QDate(year, 1, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Nouvel an"))},
        {easter(year).addDays(39), raw("Ascension")},
        {QDate(year, 8, 1), raw("Fête nationale")},
        {QDate(year, 12, 25), raw("Noël")},
    };
}

Entries canada(int year) {
    Entries list = {
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {easter(year).addDays(-2), raw("Vendredi saint")},
        {mondayOnOrBefore(year, 5, 24), raw(QT_TRANSLATE_NOOP("Holidays", "Fête de la Reine Victoria"))},
        {QDate(year, 7, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Fête du Canada"))},
        {nthWeekday(year, 8, monday, 1), raw(QT_TRANSLATE_NOOP("Holidays", "Congé civique"))},
        {nthWeekday(year, 9, monday, 1), raw("Fête du Travail")},
        {nthWeekday(year, 10, monday, 2), raw(QT_TRANSLATE_NOOP("Holidays", "Action de grâce"))},
        {QDate(year, 11, 11), raw(QT_TRANSLATE_NOOP("Holidays", "Jour du Souvenir"))},
        {QDate(year, 12, 25), raw("Noël")},
        {QDate(year, 12, 26), raw(QT_TRANSLATE_NOOP("Holidays", "Lendemain de Noël"))},
    };
    if (year >= 2021)
        list.append({QDate(year, 9, 30),
                     raw(QT_TRANSLATE_NOOP("Holidays", "Journée de la vérité et de la réconciliation"))});
    return substituted(list);
}

// England and Wales.
Entries unitedKingdom(int year) {
    QDate earlyMay = nthWeekday(year, 5, monday, 1);
    if (year == 1995 || year == 2020)
        earlyMay = QDate(year, 5, 8);
    QDate spring = lastWeekday(year, 5, monday);
    if (year == 2002 || year == 2012)
        spring = QDate(year, 6, 4);
    else if (year == 2022)
        spring = QDate(year, 6, 2);
    const QDate e = easter(year);

    Entries list = substituted({
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {QDate(year, 12, 25), raw("Noël")},
        {QDate(year, 12, 26), raw("Lendemain de Noël")},
    });
    list += Entries{
        {e.addDays(-2), raw("Vendredi saint")},
        {e.addDays(1), raw("Lundi de Pâques")},
        {earlyMay, raw(QT_TRANSLATE_NOOP("Holidays", "Jour férié de début mai"))},
        {spring, raw(QT_TRANSLATE_NOOP("Holidays", "Jour férié de printemps"))},
        {lastWeekday(year, 8, monday), raw(QT_TRANSLATE_NOOP("Holidays", "Jour férié d'été"))},
    };
    switch (year) {
    case 2002:
        list.append({QDate(year, 6, 3), raw(QT_TRANSLATE_NOOP("Holidays", "Jubilé d'or de la Reine"))});
        break;
    case 2012:
        list.append({QDate(year, 6, 5), raw(QT_TRANSLATE_NOOP("Holidays", "Jubilé de diamant de la Reine"))});
        break;
    case 2022:
        list.append({QDate(year, 6, 3), raw(QT_TRANSLATE_NOOP("Holidays", "Jubilé de platine de la Reine"))});
        list.append({QDate(year, 9, 19), raw(QT_TRANSLATE_NOOP("Holidays", "Funérailles de la Reine"))});
        break;
    case 2023:
        list.append({QDate(year, 5, 8), raw(QT_TRANSLATE_NOOP("Holidays", "Couronnement du Roi"))});
        break;
    default:
        break;
    }
    return list;
}

// Federal holidays; a weekend holiday is observed on the nearest weekday.
Entries unitedStates(int year) {
    Entries list = {
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {nthWeekday(year, 1, monday, 3), raw(QT_TRANSLATE_NOOP("Holidays", "Jour de Martin Luther King"))},
        {nthWeekday(year, 2, monday, 3), raw(QT_TRANSLATE_NOOP("Holidays", "Anniversaire de Washington"))},
        {lastWeekday(year, 5, monday), raw(QT_TRANSLATE_NOOP("Holidays", "Memorial Day"))},
        {QDate(year, 7, 4), raw(QT_TRANSLATE_NOOP("Holidays", "Jour de l'Indépendance"))},
        {nthWeekday(year, 9, monday, 1), raw("Fête du Travail")},
        {nthWeekday(year, 10, monday, 2), raw(QT_TRANSLATE_NOOP("Holidays", "Columbus Day"))},
        {QDate(year, 11, 11), raw(QT_TRANSLATE_NOOP("Holidays", "Jour des anciens combattants"))},
        {nthWeekday(year, 11, thursday, 4), raw(QT_TRANSLATE_NOOP("Holidays", "Thanksgiving"))},
        {QDate(year, 12, 25), raw("Noël")},
    };
    if (year >= 2021)
        list.append({QDate(year, 6, 19), raw(QT_TRANSLATE_NOOP("Holidays", "Juneteenth"))});

    const Entries own = list;
    for (const Entry& e : own) {
        const int w = weekday(e.date);
        if (w == 7) {
            const QDate observed = e.date.addDays(-1);
            if (observed.year() == year)
                list.append({observed, suffixed(e.name, movedEarlier)});
        } else if (w == 1) {
            const QDate observed = e.date.addDays(1);
            if (observed.year() == year)
                list.append({observed, suffixed(e.name, movedLater)});
        }
    }
    // The Friday before a Saturday New Year's Day belongs to the year before.
    if (weekday(QDate(year + 1, 1, 1)) == 7)
        list.append({QDate(year, 12, 31), suffixed(raw("Jour de l'an"), movedEarlier)});
    return list;
}

Entries germany(int year) {
    const QDate e = easter(year);
    Entries list = {
        {QDate(year, 1, 1), raw("Jour de l'an")},
        {e.addDays(-2), raw("Vendredi saint")},
        {e.addDays(1), raw("Lundi de Pâques")},
        {QDate(year, 5, 1), raw("Fête du Travail")},
        {e.addDays(39), raw("Ascension")},
        {e.addDays(50), raw("Lundi de Pentecôte")},
        {QDate(year, 10, 3), raw(QT_TRANSLATE_NOOP("Holidays", "Jour de l'Unité allemande"))},
        {QDate(year, 12, 25), raw("Noël")},
        {QDate(year, 12, 26), raw(QT_TRANSLATE_NOOP("Holidays", "Deuxième jour de Noël"))},
    };
    if (year == 2017)
        list.append({QDate(year, 10, 31), raw(QT_TRANSLATE_NOOP("Holidays", "500 ans de la Réforme"))});
    return list;
}

QString lookUp(const QString& key) {
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("Holidays", utf8.constData());
}

}

QDate easter(int year) {
    if (year < 1)
        return {};
    const int a = year % 19, b = year / 100, c = year % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

QString localizedName(const QString& name) {
    const qsizetype open = name.lastIndexOf(QLatin1String(" ("));
    if (open >= 0 && name.endsWith(QLatin1Char(')')) && !name.startsWith(QStringLiteral("Jour de l'an (")))
        return lookUp(name.left(open)) + QLatin1Char(' ') + lookUp(name.mid(open + 1));
    return lookUp(name);
}

HolidayList builtIn(int year, HolidayCountry country, bool alsaceMoselle) {
    // QDate has no year 0 and the rules were never meant for antiquity.
    if (year < 1)
        return {};
    Entries entries;
    switch (country) {
    case HolidayCountry::france: entries = france(year, alsaceMoselle); break;
    case HolidayCountry::belgium: entries = belgium(year); break;
    case HolidayCountry::luxembourg: entries = luxembourg(year); break;
    case HolidayCountry::switzerland: entries = switzerland(year); break;
    case HolidayCountry::canada: entries = canada(year); break;
    case HolidayCountry::unitedKingdom: entries = unitedKingdom(year); break;
    case HolidayCountry::unitedStates: entries = unitedStates(year); break;
    case HolidayCountry::germany: entries = germany(year); break;
    }

    // Two holidays of one day become one entry, names in list order.
    HolidayList out;
    for (const Entry& e : stableByDate(entries)) {
        const QString name = localizedName(e.name);
        if (!out.isEmpty() && out.last().date == e.date)
            out.last().name += QStringLiteral(" / ") + name;
        else
            out.append({e.date, name});
    }
    return out;
}

}
