#include "focus/Holidays.h"

#include "platform/Settings.h"

#include <QLocale>

namespace Holidays {
bool builtInOnly = false;

HolidayCountry country() {
    const QVariant stored = Settings::standard().value(QStringLiteral("holidayCountry"));
    if (stored.isValid())
        if (auto chosen = HolidayCountry::fromRaw(stored.toString()))
            return *chosen;
    const QLocale::Territory region = QLocale().territory();
    if (region != QLocale::AnyTerritory)
        if (auto local = HolidayCountry::fromRaw(QLocale::territoryToCode(region).toLower()))
            return *local;
    return HolidayCountry::france;
}

bool prefersMacCalendar() { return Settings::standard().boolValue(QStringLiteral("holidaysFromMacCalendar"), true); }

bool alsaceMoselle() { return Settings::standard().boolValue(QStringLiteral("alsaceMoselle"), false); }
}
