#include "settings/Preferences.h"

#include "focus/Holidays.h"
#include "platform/Settings.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace Preferences {

std::vector<Card> cardsFor(const QString& group) {
    if (group == QLatin1String("tracking"))
        return {Card::permissions, Card::tracking, Card::work, Card::calendar, Card::capture, Card::neverTrack};
    if (group == QLatin1String("classification"))
        return {Card::categories, Card::rules, Card::ai};
    if (group == QLatin1String("notifications"))
        return {Card::notifications};
    if (group == QLatin1String("data"))
        return {Card::backups, Card::sync, Card::data, Card::recordedData};
    if (group == QLatin1String("application"))
        return {Card::general, Card::updates};
    if (group == QLatin1String("advanced"))
        return {Card::agent};
    return {};
}

const QList<double>& idleChoices() {
    static const QList<double> choices{120, 300, 600, 900};
    return choices;
}

QList<int> breakChoices(int current) {
    QList<int> choices{30, 45, 60, 90};
    if (current != 0 && !choices.contains(current))
        choices.append(current);
    std::sort(choices.begin(), choices.end());
    return choices;
}

const QList<int>& awayChoices() {
    static const QList<int> choices{0, 5, 10, 15, 30};
    return choices;
}

const QList<int>& workStartHours() {
    static const QList<int> hours{5, 6, 7, 8, 9, 10, 11, 12};
    return hours;
}

const QList<int>& workEndHours() {
    static const QList<int> hours{14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    return hours;
}

const QList<int>& weekdaysShown() {
    static const QList<int> days{2, 3, 4, 5, 6, 7, 1};
    return days;
}

int toQtDayOfWeek(int weekday) { return weekday == 1 ? Qt::Sunday : weekday - 1; }

int fromQtDayOfWeek(int qtDay) { return qtDay == Qt::Sunday ? 1 : qtDay + 1; }

QString weekdayLetter(int weekday, const QLocale& locale) {
    return locale.standaloneDayName(toQtDayOfWeek(weekday), QLocale::NarrowFormat).toUpper();
}

void keepRegionalChoices() {
    Settings& settings = Settings::standard();
    if (settings.stringValue(QStringLiteral("currency")).trimmed().isEmpty())
        settings.setValue(QStringLiteral("currency"), Format::currency());
    if (!settings.contains(QStringLiteral("holidayCountry")))
        settings.setValue(QStringLiteral("holidayCountry"), Holidays::country().rawValue());
    settings.sync();
}

QString currencyLabel(const QString& code, const QLocale& locale) {
    QString name;
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == code)
        name = locale.currencySymbol(QLocale::CurrencyDisplayName);
    if (name.isEmpty()) {
        // Qt names only the locale's own currency: ask a locale of the country using it.
        static const QMap<QString, QList<QLocale::Territory>> homes{
            {QStringLiteral("EUR"), {QLocale::France, QLocale::Germany, QLocale::Belgium, QLocale::Ireland}},
            {QStringLiteral("USD"), {QLocale::UnitedStates, QLocale::Haiti}},
            {QStringLiteral("GBP"), {QLocale::UnitedKingdom}},
            {QStringLiteral("CHF"), {QLocale::Switzerland}},
            {QStringLiteral("CAD"), {QLocale::Canada}}};
        for (QLocale::Territory territory : homes.value(code)) {
            const QLocale home(locale.language(), territory);
            if (home.language() == locale.language() && home.currencySymbol(QLocale::CurrencyIsoCode) == code) {
                name = home.currencySymbol(QLocale::CurrencyDisplayName);
                break;
            }
        }
    }
    if (name.isEmpty() && locale.language() == QLocale::French) {
        // No French-speaking country uses these: Qt has no French locale to name them.
        static const QHash<QString, QString> french{{QStringLiteral("USD"), QStringLiteral("dollar des États-Unis")},
                                                    {QStringLiteral("GBP"), QStringLiteral("livre sterling")}};
        name = french.value(code);
    }
    return code + QStringLiteral(" (") + (name.isEmpty() ? code : name) + QChar(')');
}

QString aiHelp(const QString& reason) {
    QString text =
        QCoreApplication::translate("PreferenceCards", "Propose une catégorie pour le temps non classé. %1.").arg(reason);
    // "Recherche…" already ends its sentence: no stop after it.
    static const QString stops = QStringLiteral("\u2026.!?");
    if (!reason.isEmpty() && stops.contains(reason.back()) && text.endsWith(reason + QLatin1Char('.')))
        text.chop(1);
    return text;
}

}
