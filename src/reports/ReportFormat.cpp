#include "reports/ReportFormat.h"

#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The shortest decimal digits of |value| and the power of ten of the first one:
// value = 0.D × 10^(point).
struct Digits {
    std::string digits;
    int point = 0;
    bool negative = false;
};

Digits shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    Digits d;
    std::size_t i = 0;
    if (text[0] == '-') {
        d.negative = true;
        i = 1;
    }
    const std::size_t e = text.find('e');
    for (std::size_t k = i; k < e; ++k)
        if (text[k] != '.')
            d.digits += text[k];
    d.point = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// The value with `places` fraction digits, ties to even on its shortest form.
std::string fixedHalfEven(double value, int places) {
    Digits d = shortest(value);
    // Digits kept: those before the point plus the fraction digits.
    const int keep = d.point + places;
    std::string kept;
    if (keep > 0) {
        kept = d.digits.substr(0, std::size_t(std::min<int>(keep, int(d.digits.size()))));
        kept.append(std::size_t(std::max(0, keep - int(kept.size()))), '0');
        if (keep < int(d.digits.size())) {
            const char next = d.digits[std::size_t(keep)];
            const bool rest = d.digits.find_first_not_of('0', std::size_t(keep) + 1) != std::string::npos;
            const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
            if (next > '5' || (next == '5' && (rest || odd))) {
                int k = int(kept.size()) - 1;
                while (k >= 0 && kept[std::size_t(k)] == '9')
                    kept[std::size_t(k--)] = '0';
                if (k >= 0)
                    ++kept[std::size_t(k)];
                else
                    kept.insert(kept.begin(), '1');
            }
        }
    } else if (keep == 0 && !d.digits.empty()) {
        // 0.5 at the last place kept rounds to even, 0 stays.
        const bool above = d.digits[0] > '5' ||
                           (d.digits[0] == '5' && d.digits.find_first_not_of('0', 1) != std::string::npos);
        kept = above ? "1" : "";
    }
    // Left-pad so there is at least one integer digit.
    if (int(kept.size()) < places + 1)
        kept.insert(0, std::size_t(places + 1 - int(kept.size())), '0');
    std::string out = kept.substr(0, kept.size() - std::size_t(places));
    if (places > 0)
        out += '.' + kept.substr(kept.size() - std::size_t(places));
    if (d.negative && out.find_first_not_of("0.") != std::string::npos)
        out.insert(0, 1, '-');
    return out;
}

QString withSeparator(const std::string& text, const QString& point) {
    QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
    out.replace(QLatin1Char('.'), point);
    return out;
}

}

namespace ReportFormat {

QLocale numberLocale() {
    if (!L10n::isEnglish())
        return Format::french();
    const QLocale english = Format::english();
    const QLocale::Territory region = Format::englishRegion();
    if (region == QLocale::AnyTerritory || english.territory() == region)
        return english;
    return QLocale(QLocale::AnyLanguage, region);
}

QString decimal(double value, int digits) {
    if (!std::isfinite(value))
        return QString::number(value);
    digits = std::clamp(digits, 0, 30);
    return withSeparator(fixedHalfEven(value, digits), numberLocale().decimalPoint());
}

QString widenedDatePattern(const QString& shortPattern) {
    QString out;
    bool day = false, month = false, year = false;
    for (qsizetype i = 0; i < shortPattern.size();) {
        const QChar c = shortPattern[i];
        qsizetype j = i;
        while (j < shortPattern.size() && shortPattern[j] == c)
            ++j;
        const qsizetype run = j - i;
        if (c == QLatin1Char('\'')) {
            // Quoted text is kept as it stands.
            const qsizetype end = shortPattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? shortPattern.size() : end + 1;
            out += shortPattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('d') && run <= 2) {
            out += QStringLiteral("dd");
            day = true;
        } else if (c == QLatin1Char('M') || c == QLatin1Char('L')) {
            out += QStringLiteral("MM");
            month = true;
        } else if (c == QLatin1Char('y')) {
            out += QStringLiteral("yyyy");
            year = true;
        } else if (!c.isLetter()) {
            out += shortPattern.mid(i, run);
        }
        i = j;
    }
    if (!day || !month || !year)
        return {};
    return out.trimmed();
}

QString datePattern() {
    static const QString french = QStringLiteral("dd/MM/yyyy");
    if (!L10n::isEnglish())
        return french;
    const QString widened = widenedDatePattern(numberLocale().dateFormat(QLocale::ShortFormat));
    return widened.isEmpty() ? french : widened;
}

QString date(double time) {
    return QLocale::c().toString(Format::calendar().day(time), datePattern());
}

QString time(double time) {
    return QLocale::c().toString(Format::calendar().dateTime(time).time(), QStringLiteral("HH:mm:ss"));
}

QString days(double value) {
    QString text = decimal(value, 2);
    const QString point = numberLocale().decimalPoint();
    if (std::isfinite(value)) {
        while (text.endsWith(QLatin1Char('0')) && text.contains(point))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
        // Grouping of the whole part, as the locale writes large counts.
        const qsizetype at = text.indexOf(point);
        const QString whole = at < 0 ? text : text.left(at);
        bool ok = false;
        const qlonglong n = whole.toLongLong(&ok);
        if (ok)
            text = numberLocale().toString(n) + (at < 0 ? QString() : text.mid(at));
        if (whole == QLatin1String("-0"))
            text = text.mid(1);
    }
    return QCoreApplication::translate("Reports", "%1 j").arg(text);
}

QString isoDay(double time) { return Format::calendar().day(time).toString(Qt::ISODate); }

QString plainNumber(double value) {
    if (!std::isfinite(value))
        return {};
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString cellNumber(double value) {
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    char buffer[400];
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 9007199254740992.0)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

double hoursRounded(double seconds) { return std::round(seconds / 3600.0 * 100.0) / 100.0; }

QString hours(double seconds) { return decimal(hoursRounded(seconds), 2); }

}
