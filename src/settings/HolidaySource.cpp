#include "settings/HolidaySource.h"

#include <QCoreApplication>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace HolidaySource {

QString line(const std::optional<QString>& activeTitle, HolidayCountry country, bool alsaceMoselle) {
    if (activeTitle)
        return QCoreApplication::translate("HolidaySource", "Source : calendrier « %1 » du système, lu sur cet ordinateur.")
            .arg(*activeTitle);
    QString name = country.label();
    if (country == HolidayCountry::france && alsaceMoselle)
        name += QStringLiteral(" (Alsace-Moselle)");
    return QCoreApplication::translate("HolidaySource", "Source : règles intégrées pour %1, calculées sur cet ordinateur.")
        .arg(name);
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
