#include "settings/HolidaySource.h"

#include <QCoreApplication>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {
QString readOnceShown() {
    return QCoreApplication::translate("HolidaySource", "Si vous affichez vos rendez-vous, Orvalie pourra aussi lire le "
                                                        "calendrier «\u00a0Jours fériés\u00a0» du système.");
}
}

namespace HolidaySource {

QString line(const SystemCalendar& system, HolidayCountry country, bool alsaceMoselle) {
    if (system.active)
        return QCoreApplication::translate("HolidaySource",
                                           "Source\u202f: calendrier «\u00a0%1\u00a0» du système, lu sur cet ordinateur.")
            .arg(*system.active);
    QString name = country.label();
    if (country == HolidayCountry::france && alsaceMoselle)
        name += QStringLiteral(" (Alsace-Moselle)");
    const QString base = QCoreApplication::translate(
                             "HolidaySource", "Source\u202f: règles intégrées pour %1, calculées sur cet ordinateur.")
                             .arg(name);
    QString more;
    if (system.detected) {
        if (system.preferred && country == HolidayCountry::france && alsaceMoselle)
            more = QCoreApplication::translate("HolidaySource",
                                               "Le calendrier du système ne connaît pas les jours fériés d'Alsace-Moselle.");
        else if (!system.authorized)
            more = readOnceShown();
    } else if (system.authorized) {
        more = QCoreApplication::translate("HolidaySource", "Aucun calendrier «\u00a0Jours fériés\u00a0» n'a été trouvé "
                                                            "dans les calendriers du bureau pour ce pays.");
    } else {
        more = readOnceShown();
    }
    return more.isEmpty() ? base : base + QLatin1Char(' ') + more;
}

QString shortDate(const QDate& date, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        return locale.toString(date, QLocale::ShortFormat);
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("EEEdMMM"), status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return locale.toString(date, QLocale::ShortFormat);
    // The day at noon in UTC, formatted in UTC: no zone can move it to another day.
    format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const UDate when = double(QDate(1970, 1, 1).daysTo(date)) * 86400000.0 + 43200000.0;
    icu::UnicodeString text;
    format.format(when, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString pill(const Holiday& holiday, const QLocale& locale) {
    return shortDate(holiday.date, locale) + QStringLiteral(" · ") + holiday.name;
}

}
