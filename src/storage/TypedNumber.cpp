#include "storage/TypedNumber.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace TypedNumber {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Every kind of space counts as one grouping mark.
QChar separatorOf(QChar c) {
    if (c.category() == QChar::Separator_Space)
        return QLatin1Char(' ');
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        return c;
    return QChar();
}

int decimalsOf(QStringView fraction) {
    qsizetype n = fraction.size();
    while (n > 0 && fraction.at(n - 1) == QLatin1Char('0'))
        --n;
    return int(n);
}

// The text when it is exactly what `locale` writes for a number with its
// thousands grouped: Qt reads it, and writes the value back the same way.
std::optional<Reading> grouped(const QString& t, const QLocale& locale) {
    const QString group = locale.groupSeparator();
    if (group.isEmpty() || locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return std::nullopt;
    // Where the locale groups with a space, any space typed stands for it.
    QString own = t;
    if (group.size() == 1 && group.at(0).category() == QChar::Separator_Space)
        for (QChar& c : own)
            if (c.category() == QChar::Separator_Space)
                c = group.at(0);
    if (!own.contains(group))
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(own, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QString point = locale.decimalPoint();
    const qsizetype at = own.indexOf(point);
    const QStringView fraction = at < 0 ? QStringView() : QStringView(own).mid(at + point.size());
    if (locale.toString(value, 'f', int(fraction.size())) != own)
        return std::nullopt;
    return Reading{Reading::Kind::number, value, decimalsOf(fraction)};
}

}

// The rule, the same for every locale:
// - ',' and '.' are both decimal separators; spaces, and a ',' or '.' that is
//   not the decimal one, group thousands: one to three digits, then groups of
//   exactly three ("1 234,5", "1,234.5", "1.234,5", "1.234.567").
// - The decimal separator is the last mark when it is a ',' or '.' met only
//   once; any other mark before it is the grouping one, of a single kind.
// - A lone ',' or '.' after one to three digits (not starting with 0) and
//   before exactly three is ambiguous ("1,500": 1.5 in French, 1500 in English)
//   and refused rather than guessed; "0,125", "1 500,250" and "1234,5" are not.
// - A sign may lead ('-', '−' or '+'); nothing else is read: no letters,
//   currency signs or exponents.
Reading read(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const Reading unreadable{Reading::Kind::unreadable};
    qsizetype i = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QChar(0x2212) || t.at(0) == QLatin1Char('+')) {
        negative = t.at(0) != QLatin1Char('+');
        ++i;
    }
    // runs[0] marks[0] runs[1] … marks[k-1] runs[k]
    std::vector<QString> runs(1);
    std::vector<QChar> marks;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isDigit(c)) {
            runs.back().append(c);
        } else if (const QChar mark = separatorOf(c); !mark.isNull()) {
            marks.push_back(mark);
            runs.emplace_back();
        } else {
            return unreadable;
        }
    }

    const std::size_t k = marks.size();
    QChar decimal;
    if (k > 0 && marks.back() != QLatin1Char(' ') && std::count(marks.begin(), marks.end(), marks.back()) == 1)
        decimal = marks.back();
    const std::size_t groups = decimal.isNull() ? k : k - 1;  // grouping marks
    for (std::size_t g = 0; g < groups; ++g)
        if (marks[g] != marks[0] || marks[g] == decimal)
            return unreadable;
    if (groups > 0) {
        if (runs[0].isEmpty() || runs[0].size() > 3)
            return unreadable;
        for (std::size_t g = 1; g <= groups; ++g)
            if (runs[g].size() != 3)
                return unreadable;
    }
    const QString fraction = decimal.isNull() ? QString() : runs.back();
    QString whole;
    for (std::size_t g = 0; g <= groups; ++g)
        whole += runs[g];
    if (whole.isEmpty() && fraction.isEmpty())
        return unreadable;
    if (!decimal.isNull() && groups == 0 && !whole.isEmpty() && whole.size() <= 3 && whole.at(0) != QLatin1Char('0') &&
        fraction.size() == 3)
        return {Reading::Kind::ambiguous};

    const QString plain = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole) +
                          QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    bool ok = false;
    double value = QLocale::c().toDouble(plain, &ok);
    if (!ok)  // only digits were kept: the number is beyond a double's range
        value = negative ? -qInf() : qInf();
    return {Reading::Kind::number, value, decimalsOf(fraction)};
}

Reading read(const QString& text, const QLocale& shownIn) {
    if (const std::optional<Reading> own = grouped(text.trimmed(), shownIn))
        return *own;
    return read(text);
}

QString refusal(Reading::Kind kind) {
    switch (kind) {
    case Reading::Kind::unreadable:
        return QCoreApplication::translate("TypedNumber", "Nombre illisible\u202F: écrivez par exemple 512,5.");
    case Reading::Kind::ambiguous:
        return QCoreApplication::translate("TypedNumber", "Nombre ambigu\u202F: écrivez 1500 ou 1,5.");
    case Reading::Kind::empty:
    case Reading::Kind::number:
        break;
    }
    return {};
}

}
