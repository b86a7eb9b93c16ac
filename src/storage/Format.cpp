#include "storage/Format.h"

#include "platform/Settings.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
// Beyond these, counts are clamped: still exact in a double, far beyond any real time.
constexpr double kLargestCount = 1e15;

struct EnglishSetting {
    QLocale locale;
    // The user's region, kept apart because Qt has no English data for many regions
    // (English in France reads as English of the United States).
    QLocale::Territory region;
};

QMutex englishMutex;
std::optional<EnglishSetting> englishSetting;

EnglishSetting currentEnglish() {
    QMutexLocker lock(&englishMutex);
    if (!englishSetting) {
        const QLocale::Territory region = QLocale::system().territory();
        englishSetting = EnglishSetting{QLocale(QLocale::English, QLocale::AnyScript, region), region};
    }
    return *englishSetting;
}

// A finite count within ±kLargestCount; not-a-number reads as 0.
double tamed(double value) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -kLargestCount, kLargestCount);
}

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool usesDayPeriod(const QLocale& locale) {
    return locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('A'), Qt::CaseInsensitive);
}

// The locale's long date pattern without its year ("dddd d MMMM yyyy" → "dddd d MMMM").
QString withoutYear(const QString& pattern) {
    static const QRegularExpression atEnd(QStringLiteral("[\\s,./-]*y+[\\s,./-]*$"));
    static const QRegularExpression elsewhere(QStringLiteral("y+[\\s,./-]*"));
    QString p = pattern;
    p.remove(atEnd);
    p.remove(elsewhere);
    return p.trimmed();
}

// Whether the locale writes the month before the day ("October 19" rather than "19 October").
bool monthFirst(const QLocale& locale) {
    const QString p = locale.dateFormat(QLocale::LongFormat);
    qsizetype month = -1, day = -1;
    for (qsizetype i = 0; i < p.size();) {
        qsizetype j = i;
        while (j < p.size() && p[j] == p[i])
            ++j;
        if (p[i] == QLatin1Char('M') && month < 0)
            month = i;
        if (p[i] == QLatin1Char('d') && j - i <= 2 && day < 0)
            day = i;
        i = j;
    }
    return month >= 0 && day >= 0 && month < day;
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
}

namespace Format {
QLocale french() {
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

QLocale english() { return currentEnglish().locale; }

QLocale::Territory englishRegion() { return currentEnglish().region; }

void setEnglish(const QLocale& locale, QLocale::Territory region) {
    QMutexLocker lock(&englishMutex);
    englishSetting = EnglishSetting{locale, region == QLocale::AnyTerritory ? locale.territory() : region};
}

QLocale locale() { return L10n::isEnglish() ? english() : french(); }

ProgramCalendar calendar() {
    if (!L10n::isEnglish())
        return ProgramCalendar::french();
    const EnglishSetting e = currentEnglish();
    return ProgramCalendar::forLocale(e.locale, e.region);
}

QStringList currencies() {
    return {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("CHF"),
            QStringLiteral("CAD")};
}

QString resolveCurrency(const std::optional<QString>& stored, const QLocale& userLocale) {
    // An empty stored text names no currency; any other is the user's choice, kept as is.
    if (stored && !stored->trimmed().isEmpty())
        return *stored;
    const QString own = userLocale.currencySymbol(QLocale::CurrencyIsoCode);
    return currencies().contains(own) ? own : QStringLiteral("EUR");
}

QString currency() {
    Settings& settings = Settings::standard();
    std::optional<QString> stored;
    if (settings.contains(QStringLiteral("currency")))
        stored = settings.stringValue(QStringLiteral("currency"));
    return resolveCurrency(stored, QLocale::system());
}

QString currencySymbol(const QString& code, const QLocale& locale) {
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == code)
        return locale.currencySymbol(QLocale::CurrencySymbol);
    // Qt knows only a locale's own currency; the symbols of the offered ones as
    // French and English write them.
    if (locale.language() == QLocale::French) {
        static const QHash<QString, QString> french = {{"EUR", "€"}, {"USD", "$US"}, {"GBP", "£GB"},
                                                       {"CHF", "CHF"}, {"CAD", "$CA"}};
        return french.value(code, code);
    }
    if (locale.language() == QLocale::English) {
        if (code == QLatin1String("USD"))
            return locale.territory() == QLocale::UnitedStates ? QStringLiteral("$") : QStringLiteral("US$");
        static const QHash<QString, QString> english = {{"EUR", "€"}, {"GBP", "£"}, {"CHF", "CHF"},
                                                        {"CAD", "CA$"}};
        return english.value(code, code);
    }
    return code;
}

QString currencySymbol() { return currencySymbol(currency(), locale()); }

QString currencySignSymbol(const QString& code, bool circled) {
    static const QHash<QString, QString> signs = {{QStringLiteral("EUR"), QStringLiteral("eurosign")},
                                                  {QStringLiteral("USD"), QStringLiteral("dollarsign")},
                                                  {QStringLiteral("CAD"), QStringLiteral("dollarsign")},
                                                  {QStringLiteral("GBP"), QStringLiteral("sterlingsign")},
                                                  {QStringLiteral("CHF"), QStringLiteral("francsign")}};
    const auto found = signs.constFind(code);
    if (found == signs.constEnd())
        return QStringLiteral("banknote");
    return circled ? *found + QStringLiteral(".circle") : *found;
}

QString money(std::int64_t cents, const QString& code, const QLocale& locale) {
    const QString symbol = currencySymbol(code, locale);
    const bool negative = cents < 0;
    // The magnitude as unsigned, so the most negative amount has one too.
    const quint64 magnitude = negative ? static_cast<quint64>(-(cents + 1)) + 1 : static_cast<quint64>(cents);
    const quint64 units = magnitude / 100;
    const quint64 rest = magnitude % 100;
    // Qt would put a negative amount in parentheses; the program writes a minus sign.
    QString text = locale.toCurrencyString(static_cast<qulonglong>(units), symbol);
    if (rest != 0) {
        const QString number = locale.toString(static_cast<qulonglong>(units));
        const QString fraction = locale.decimalPoint() + locale.toString(static_cast<qulonglong>(rest)).rightJustified(2, locale.zeroDigit().at(0));
        const qsizetype at = text.indexOf(number);
        if (at >= 0)
            text.insert(at + number.size(), fraction);
        else
            text = number + fraction + QChar(0x00A0) + symbol;
    }
    return negative ? locale.negativeSign() + text : text;
}

QString euros(std::int64_t cents) { return money(cents, currency(), locale()); }

QString duration(double seconds) {
    const double s = tamed(seconds);
    const auto m = static_cast<qint64>(std::floor(s / 60.0));
    if (m == 0 && s >= 1)
        return QCoreApplication::translate("Format", "< 1 min");
    if (m > 59)
        return QCoreApplication::translate("Format", "%1 h %2").arg(QString::number(m / 60), twoDigits(m % 60));
    // One style in both languages, as "< 1 min" and the minute pickers say it.
    return QCoreApplication::translate("Format", "%1 min").arg(m);
}

QString hours(double seconds) {
    // Tenths of an hour would write a few minutes as "0 h" beside the amount they bill.
    if (const double s = tamed(seconds); s > 0 && s < 3600)
        return duration(s);
    const QLocale loc = locale();
    const double h = tamed(tamed(seconds) / 3600.0);
    QString number = loc.toString(h, 'f', 1);
    const QString zeroFraction = loc.decimalPoint() + loc.zeroDigit();
    if (number.endsWith(zeroFraction))
        number.chop(zeroFraction.size());
    if (number == loc.negativeSign() + loc.zeroDigit())
        number = loc.zeroDigit();
    return QCoreApplication::translate("Format", "%1 h").arg(number);
}

QString clock(double seconds) {
    const auto s = static_cast<qint64>(std::max(0.0, std::ceil(tamed(seconds))));
    return QString::number(s / 60) + QLatin1Char(':') + twoDigits(s % 60);
}

QString countdown(double seconds) { return clock(seconds); }

QString clock(const QDateTime& dateTime) {
    return clockTime(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QString clockTime(double time) {
    const QLocale loc = locale();
    return loc.toString(calendar().dateTime(time).time(), loc.timeFormat(QLocale::ShortFormat));
}

QString time(double time) {
    return locale().toString(calendar().dateTime(time).time(), QStringLiteral("HH:mm:ss"));
}

QString hourMark(double time) {
    const QTime t = calendar().dateTime(time).time();
    if (!L10n::isEnglish()) {
        if (t.minute() == 0)
            return QString::number(t.hour()) + QStringLiteral(" h");
        return QString::number(t.hour()) + QStringLiteral(" h ") + twoDigits(t.minute());
    }
    const QLocale loc = english();
    const bool twelveHour = usesDayPeriod(loc);
    QString pattern = twelveHour ? QStringLiteral("h") : QStringLiteral("HH");
    if (t.minute() != 0)
        pattern += QStringLiteral(":mm");
    if (twelveHour)
        pattern += QStringLiteral(" AP");
    return loc.toString(t, pattern);
}

QString shortDay(double time) {
    const QLocale loc = locale();
    const QDate d = calendar().day(time);
    return loc.dayName(d.dayOfWeek(), QLocale::ShortFormat).left(2) + QLatin1Char(' ') + QString::number(d.day());
}

QString longDay(double time) {
    const QLocale loc = locale();
    const QDate d = calendar().day(time);
    return capitalised(loc.toString(d, withoutYear(loc.dateFormat(QLocale::LongFormat))));
}

QString week(double start) {
    const ProgramCalendar cal = calendar();
    const QDate first = cal.day(start);
    const QDate last = cal.day(cal.addDays(start, 6));
    const bool sameMonth = first.month() == last.month() && first.year() == last.year();
    if (!L10n::isEnglish()) {
        const QLocale fr = french();
        QString head = QString::number(first.day());
        if (!sameMonth)
            head += QLatin1Char(' ') + fr.monthName(first.month());
        return QStringLiteral("Semaine du ") + head + QStringLiteral(" → ") + QString::number(last.day()) +
               QLatin1Char(' ') + fr.monthName(last.month());
    }
    const QLocale en = english();
    const QString dash = QStringLiteral(" – ");
    QString interval;
    if (monthFirst(en)) {
        interval = en.monthName(first.month()) + QLatin1Char(' ') + QString::number(first.day()) + dash;
        if (!sameMonth)
            interval += en.monthName(last.month()) + QLatin1Char(' ');
        interval += QString::number(last.day());
    } else if (sameMonth) {
        interval = QString::number(first.day()) + QChar(0x2013) + QString::number(last.day()) + QLatin1Char(' ') +
                   en.monthName(last.month());
    } else {
        interval = QString::number(first.day()) + QLatin1Char(' ') + en.monthName(first.month()) + dash +
                   QString::number(last.day()) + QLatin1Char(' ') + en.monthName(last.month());
    }
    return QCoreApplication::translate("Format", "Semaine du %1").arg(interval);
}

QString isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

QString plainSpaces(QString text) {
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}
}
