#include "import/ImportParse.h"

#include "import/CSVReader.h"
#include "import/ImportMapping.h"

#include <QHash>
#include <QRegularExpression>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace ImportParse {
namespace {

icu::UnicodeString unicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The runs of ASCII digits of a text, in order.
QList<qsizetype> digitRuns(const QString& text) {
    QList<qsizetype> runs;
    qsizetype length = 0;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++length;
        } else if (length) {
            runs << length;
            length = 0;
        }
    }
    if (length)
        runs << length;
    return runs;
}

// One pattern with the year-digit rule ICU does not enforce on its own: "yyyy"
// takes exactly four digits, "yy" exactly two.
struct Pattern {
    std::unique_ptr<icu::SimpleDateFormat> format;
    int yearRun = -1;      // which run of digits holds the year
    int yearDigits = 0;

    // Cheap signs that the pattern cannot read the text, checked before ICU parses:
    // the colons, the "T", the date separator and the AM/PM marker.
    int colons = 0;
    bool offset = false;
    bool tee = false;
    QChar dateSeparator;
    bool marker = false;
    // A month written as a word: letters that say nothing of a "T" or a marker.
    bool named = false;

    bool mayRead(const QString& text) const {
        const int found = int(text.count(QLatin1Char(':')));
        if (found != colons && !(offset && found == colons + 1))
            return false;
        if (named)
            return yearMatches(text);
        if (tee != text.contains(QLatin1Char('T')))
            return false;
        if (!dateSeparator.isNull() && !text.contains(dateSeparator))
            return false;
        if (marker != (text.contains(QLatin1Char('M'), Qt::CaseInsensitive)))
            return false;
        return yearMatches(text);
    }

    bool yearMatches(const QString& text) const {
        if (yearRun < 0)
            return true;
        const auto runs = digitRuns(text);
        return runs.size() > yearRun && runs[yearRun] == yearDigits;
    }
};

std::unique_ptr<icu::Calendar> makeCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), icu::Locale("en_US_POSIX"), status));
    calendar->setLenient(false);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

// Creating a calendar reads locale data; copying one made once is much cheaper.
std::unique_ptr<icu::Calendar> freshCalendar() {
    static const std::unique_ptr<icu::Calendar> prototype = makeCalendar();
    return std::unique_ptr<icu::Calendar>(prototype->clone());
}

std::vector<Pattern> build(std::initializer_list<const char*> patterns, const char* locale = "en_US_POSIX") {
    std::vector<Pattern> list;
    for (const char* p : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        Pattern pattern;
        pattern.format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(p),
                                                                 icu::Locale(locale), status);
        if (U_FAILURE(status))
            continue;
        pattern.format->adoptCalendar(makeCalendar().release());
        pattern.format->setLenient(false);
        const QString text = QString::fromLatin1(p);
        pattern.named = text.contains(QLatin1String("MMM"));
        pattern.offset = text.contains(QLatin1String("XXXXX"));
        pattern.colons = int(text.count(QLatin1Char(':')));
        pattern.tee = text.contains(QLatin1String("'T'"));
        pattern.marker = text.endsWith(QLatin1String(" a"));
        for (QChar c : {QLatin1Char('-'), QLatin1Char('/'), QLatin1Char('.')})
            if (text.contains(QLatin1String("yy")) && text.contains(c) && c != QLatin1Char('.'))
                pattern.dateSeparator = c;
        if (text.startsWith(QLatin1String("dd.")))
            pattern.dateSeparator = QLatin1Char('.');
        const qsizetype year = text.indexOf(QLatin1String("yy"));
        if (year >= 0) {
            pattern.yearDigits = text.contains(QLatin1String("yyyy")) ? 4 : 2;
            // A month name holds no digits; every other field does.
            pattern.yearRun = int(digitRuns(text.left(year)
                                                .remove(QRegularExpression(QStringLiteral("M{3,}")))
                                                .replace(QRegularExpression(QStringLiteral("[A-Za-z]+")),
                                                         QStringLiteral("0")))
                                      .size());
        }
        list.push_back(std::move(pattern));
    }
    return list;
}

struct Formats {
    // Date and time: the forms without a day and month to order, then the
    // slashed forms of each reading.
    std::vector<Pattern> dateTime = build({"yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX", "yyyy-MM-dd'T'HH:mm:ssXXXXX",
                                           "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd HH:mm:ss",
                                           "yyyy-MM-dd HH:mm", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm",
                                           "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm",
                                           // Fractions of a second, and offsets after a space.
                                           "yyyy-MM-dd'T'HH:mm:ss.SSS", "yyyy-MM-dd HH:mm:ss.SSS",
                                           "yyyy-MM-dd HH:mm:ssXXXXX", "yyyy-MM-dd HH:mm:ss.SSSXXXXX",
                                           "yyyy-MM-dd HH:mmXXXXX"});
    std::vector<Pattern> dateTimeFixed = build({"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "MM/dd/yyyy hh:mm:ss a",
                                                "MM/dd/yyyy hh:mm a"});
    std::vector<Pattern> dateTimeDayFirst = build({"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy hh:mm:ss a",
                                                   "dd/MM/yyyy hh:mm a"});
    std::vector<Pattern> dateTimeMonthFirst = build({"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm",
                                                     "MM/dd/yyyy hh:mm:ss a", "MM/dd/yyyy hh:mm a"});
    std::vector<Pattern> date = build({"yyyy-MM-dd", "yyyy/MM/dd", "dd.MM.yyyy"});
    std::vector<Pattern> dateDayFirst = build({"dd/MM/yyyy", "dd/MM/yy"});
    std::vector<Pattern> dateMonthFirst = build({"MM/dd/yyyy", "MM/dd/yy"});
    // Month names in French and in English, as the locales write them.
    std::vector<Pattern> dateNamedFrench = build({"d MMMM yyyy", "d MMM yyyy", "EEEE d MMMM yyyy"}, "fr_FR");
    std::vector<Pattern> dateNamedEnglish = build({"MMM d yyyy", "MMM d, yyyy", "MMMM d yyyy", "MMMM d, yyyy",
                                                   "d MMM yyyy", "d MMMM yyyy", "EEE, MMM d, yyyy",
                                                   "EEEE, MMMM d, yyyy", "MMM. d yyyy", "MMM. d, yyyy", "d MMM. yyyy"},
                                                  "en_US");
    // The French "9h30", "14h00", "12h" and "13.30" after the clock forms;
    // fractions of a second as sheets and logs write them.
    std::vector<Pattern> time = build({"HH:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.SSS", "hh:mm:ss a", "hh:mm a", "h:mm a",
                                       "H'h'mm", "H'h'", "H.mm"});

    const std::vector<Pattern>& slashedDateTimes(std::optional<DateOrder> order) const {
        if (!order)
            return dateTimeFixed;
        return *order == DateOrder::monthFirst ? dateTimeMonthFirst : dateTimeDayFirst;
    }
    const std::vector<Pattern>& slashedDates(std::optional<DateOrder> order) const {
        return order == DateOrder::monthFirst ? dateMonthFirst : dateDayFirst;
    }
};

// Built once, on first use, in the time zone of that moment; then only read.
const Formats& formats() {
    static const Formats f;
    return f;
}

// The formatters keep parse state: one caller at a time.
std::mutex& parsing() {
    static std::mutex m;
    return m;
}

QString trimmedCell(const QString& text) { return CSVReader::trimSpaces(text); }

// Parses into a calendar; false unless the whole text was read.
bool parseWhole(const Pattern& p, const QString& text, icu::Calendar& into) {
    if (!p.mayRead(text))
        return false;
    const icu::UnicodeString u = unicode(text);
    icu::ParsePosition pos(0);
    into.clear();
    p.format->parse(u, into, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    into.getTime(status);
    return U_SUCCESS(status);
}

std::optional<double> firstMoment(const std::vector<Pattern>& list, const QString& text) {
    auto calendar = freshCalendar();
    for (const Pattern& p : list) {
        // A parsed offset changes the calendar's zone: each pattern starts from the formatters' zone.
        calendar->setTimeZone(p.format->getTimeZone());
        if (parseWhole(p, text, *calendar)) {
            UErrorCode status = U_ZERO_ERROR;
            const UDate ms = calendar->getTime(status);
            if (U_SUCCESS(status))
                return ms / 1000.0;
        }
    }
    return std::nullopt;
}

// The C-locale reading of a whole text as a decimal number.
std::optional<double> number(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::unique_ptr<icu::Calendar> localCalendarAt(double moment) {
    auto calendar = freshCalendar();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(moment * 1000.0, status);
    return calendar;
}

std::optional<double> timeOf(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = calendar.getTime(status);
    return U_SUCCESS(status) ? std::optional<double>(ms / 1000.0) : std::nullopt;
}

// ---- the common forms without ICU ------------------------------------------------
//
// Most cells of an export are digits in one of a few fixed shapes ("2026-10-05
// 09:00", "05/10/2026 09:00:00"). Read by hand, they cost a fraction of a
// parse; the instant is the local midnight of their day plus their time, which
// holds on every day that is 24 hours long. Anything else (another shape, a
// day with a clock change, a date that does not exist) goes through the
// patterns as before, so both ways always agree.

struct Fields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// Exactly `n` ASCII digits at `i`.
bool digits(const QString& t, qsizetype& i, int n, int& value) {
    if (i + n > t.size())
        return false;
    value = 0;
    for (int k = 0; k < n; ++k) {
        const QChar c = t[i + k];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    i += n;
    return true;
}

bool expect(const QString& t, qsizetype& i, QChar c) {
    if (i >= t.size() || t[i] != c)
        return false;
    ++i;
    return true;
}

// "yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy" (or "MM/dd/yyyy"), "dd.MM.yyyy", each
// with " HH:mm" or " HH:mm:ss" after it when `withTime` (and "T" after an ISO
// date), every field of its full width.
std::optional<Fields> quickFields(const QString& t, std::optional<DateOrder> order, bool withTime) {
    Fields f;
    qsizetype i = 0;
    int a = 0;
    bool iso = false;
    if (t.size() >= 10 && (t[4] == QLatin1Char('-') || t[4] == QLatin1Char('/'))) {
        const QChar separator = t[4];
        if (!digits(t, i, 4, f.year) || !expect(t, i, separator) || !digits(t, i, 2, f.month) ||
            !expect(t, i, separator) || !digits(t, i, 2, f.day))
            return std::nullopt;
        iso = separator == QLatin1Char('-');
    } else if (t.size() >= 10 && (t[2] == QLatin1Char('/') || t[2] == QLatin1Char('.'))) {
        const QChar separator = t[2];
        int b = 0;
        if (!digits(t, i, 2, a) || !expect(t, i, separator) || !digits(t, i, 2, b) || !expect(t, i, separator) ||
            !digits(t, i, 4, f.year))
            return std::nullopt;
        const bool monthFirst = separator == QLatin1Char('/') && order == DateOrder::monthFirst;
        f.day = monthFirst ? b : a;
        f.month = monthFirst ? a : b;
    } else {
        return std::nullopt;
    }
    if (withTime) {
        if (!(expect(t, i, QLatin1Char(' ')) || (iso && expect(t, i, QLatin1Char('T')))))
            return std::nullopt;
        if (!digits(t, i, 2, f.hour) || !expect(t, i, QLatin1Char(':')) || !digits(t, i, 2, f.minute))
            return std::nullopt;
        if (i < t.size() && (!expect(t, i, QLatin1Char(':')) || !digits(t, i, 2, f.second)))
            return std::nullopt;
    }
    if (i != t.size() || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    return f;
}

// Local midnights of the days met so far, and whether each day is 24 hours long.
struct Days {
    std::mutex lock;
    QHash<qint64, std::optional<double>> midnights;  // by year, month and day; none: left to the patterns
    QHash<double, bool> uniform;                     // by midnight
};

Days& days() {
    static Days d;
    return d;
}

bool uniformDay(double midnight) {
    Days& d = days();
    {
        std::lock_guard lock(d.lock);
        const auto known = d.uniform.constFind(midnight);
        if (known != d.uniform.constEnd())
            return *known;
    }
    auto calendar = freshCalendar();
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(midnight * 1000.0, status);
    bool uniform = U_SUCCESS(status) && calendar->get(UCAL_HOUR_OF_DAY, status) == 0 &&
                   calendar->get(UCAL_MINUTE, status) == 0 && calendar->get(UCAL_SECOND, status) == 0;
    if (uniform) {
        calendar->setLenient(true);
        calendar->add(UCAL_DATE, 1, status);
        const auto next = timeOf(*calendar);
        uniform = U_SUCCESS(status) && next && *next - midnight == 86400;
    }
    std::lock_guard lock(d.lock);
    d.uniform.insert(midnight, uniform);
    return uniform;
}

std::optional<double> midnightOf(int year, int month, int day) {
    Days& d = days();
    const qint64 key = qint64(year) * 10000 + month * 100 + day;
    {
        std::lock_guard lock(d.lock);
        const auto known = d.midnights.constFind(key);
        if (known != d.midnights.constEnd())
            return *known;
    }
    auto calendar = freshCalendar();
    calendar->clear();
    calendar->set(year, month - 1, day, 0, 0, 0);
    std::optional<double> midnight = month >= 1 && month <= 12 ? timeOf(*calendar) : std::nullopt;
    if (midnight && !uniformDay(*midnight))
        midnight.reset();
    std::lock_guard lock(d.lock);
    d.midnights.insert(key, midnight);
    return midnight;
}

// The instant of a cell in one of the quick shapes; none when it must go through the patterns.
std::optional<double> quickMoment(const QString& t, std::optional<DateOrder> order, bool withTime) {
    const std::optional<Fields> f = quickFields(t, order, withTime);
    if (!f)
        return std::nullopt;
    const std::optional<double> midnight = midnightOf(f->year, f->month, f->day);
    if (!midnight)
        return std::nullopt;
    return *midnight + f->hour * 3600.0 + f->minute * 60.0 + f->second;
}

}  // namespace

std::optional<double> dateTime(const QString& text, std::optional<DateOrder> order) {
    const QString t = trimmedCell(text);
    if (t.isEmpty())
        return std::nullopt;
    if (const auto quick = quickMoment(t, order, true))
        return quick;
    std::lock_guard lock(parsing());
    if (const auto moment = firstMoment(formats().dateTime, t))
        return moment;
    return firstMoment(formats().slashedDateTimes(order), t);
}

std::optional<double> date(const QString& text, std::optional<DateOrder> order) {
    const QString t = trimmedCell(text);
    if (t.isEmpty())
        return std::nullopt;
    if (const auto quick = quickMoment(t, order, false))
        return quick;
    {
        std::lock_guard lock(parsing());
        if (const auto d = firstMoment(formats().date, t))
            return d;
        if (const auto d = firstMoment(formats().slashedDates(order), t))
            return d;
        // Three letters in a row, accented ones included ("févr.", "déc.").
        static const QRegularExpression word(QStringLiteral("\\p{L}{3}"));
        if (t.contains(word)) {
            if (const auto d = firstMoment(formats().dateNamedFrench, t))
                return d;
            if (const auto d = firstMoment(formats().dateNamedEnglish, t))
                return d;
        }
    }
    if (const auto moment = dateTime(t, order))
        return startOfDay(*moment);
    return std::nullopt;
}

DateSign dateSign(const QString& text) {
    // Two numbers of one or two digits, each followed by "/", then a year of two
    // or four digits, at the start of the cell.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    for (int n = 0; n < 3; ++n) {
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') && digits[n] < 5) {
            numbers[n] = numbers[n] * 10 + (text[i].unicode() - '0');
            ++digits[n];
            ++i;
        }
        if (n < 2) {
            if (digits[n] < 1 || digits[n] > 2 || i >= text.size() || text[i] != QLatin1Char('/'))
                return DateSign::none;
            ++i;
        }
    }
    if ((digits[2] != 2 && digits[2] != 4) || (i < text.size() && text[i] != QLatin1Char(' ')))
        return DateSign::none;
    const int first = numbers[0];
    const int second = numbers[1];
    if (first == 0 || second == 0 || (first > 12 && second > 12))
        return DateSign::none;
    if (first > 12)
        return DateSign::dayFirst;
    if (second > 12)
        return DateSign::monthFirst;
    return first == second ? DateSign::either : DateSign::ambiguous;
}

bool hasOffset(const QString& text) {
    const QString t = trimmedCell(text);
    if (!t.contains(QLatin1Char(':')))
        return false;
    if (t.endsWith(QLatin1Char('Z')))
        return true;
    // "+02:00" or "-05:00" at the end, read by hand: it is asked of every cell.
    const qsizetype n = t.size();
    const auto digit = [&](qsizetype i) { return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); };
    return n >= 6 && (t[n - 6] == QLatin1Char('+') || t[n - 6] == QLatin1Char('-')) && digit(n - 5) && digit(n - 4) &&
           t[n - 3] == QLatin1Char(':') && digit(n - 2) && digit(n - 1);
}

std::optional<double> time(const QString& text) {
    const QString t = trimmedCell(text);
    if (t.isEmpty())
        return std::nullopt;
    // The end of a day, as sheets write it.
    if (t == QLatin1String("24:00") || t == QLatin1String("24:00:00"))
        return 86400.0;
    std::lock_guard lock(parsing());
    auto calendar = freshCalendar();
    for (const Pattern& p : formats().time) {
        if (!p.mayRead(t))
            continue;
        const icu::UnicodeString u = unicode(t);
        icu::ParsePosition pos(0);
        calendar->clear();
        p.format->parse(u, *calendar, pos);
        if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length())
            continue;
        // The fields as read, not through an instant of some default day.
        UErrorCode status = U_ZERO_ERROR;
        const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
        const int minute = calendar->get(UCAL_MINUTE, status);
        const int second = calendar->get(UCAL_SECOND, status);
        const int millisecond = calendar->get(UCAL_MILLISECOND, status);
        if (U_SUCCESS(status))
            return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
    }
    return std::nullopt;
}

std::optional<double> duration(const QString& text) {
    const QString t = trimmedCell(text.toLower());
    if (t.isEmpty())
        return std::nullopt;

    const QStringList parts = t.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() >= 2) {
        std::vector<double> values;
        for (const QString& p : parts) {
            const auto v = number(p);
            if (!v)
                break;
            values.push_back(*v);
        }
        if (values.size() == std::size_t(parts.size())) {
            if (values.size() == 3)
                return values[0] * 3600 + values[1] * 60 + values[2];
            return values[0] * 3600 + values[1] * 60;
        }
    }

    if (t.contains(QLatin1Char('h')) || t.contains(QLatin1Char('m')) || t.contains(QLatin1Char('s'))) {
        double total = 0;
        QString buffer;
        for (QChar c : t) {
            if (c.isNumber() || c == QLatin1Char('.')) {
                buffer.append(c);
            } else if (c == QLatin1Char(',')) {
                buffer.append(QLatin1Char('.'));
            } else if (c == QLatin1Char(' ')) {
                continue;
            } else {
                if (const auto v = number(buffer)) {
                    if (c == QLatin1Char('h'))
                        total += *v * 3600;
                    else if (c == QLatin1Char('m'))
                        total += *v * 60;
                    else if (c == QLatin1Char('s'))
                        total += *v;
                }
                buffer.clear();
            }
        }
        if (const auto v = number(buffer))
            total += t.contains(QLatin1Char('h')) ? *v * 60 : *v;
        return total > 0 ? std::optional<double>(total) : std::nullopt;
    }

    QString plain = t;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const auto v = number(plain))
        return *v * 3600;
    return std::nullopt;
}

std::optional<Path> splitPath(const QString& text) {
    const QString t = trimmedCell(text);
    if (t.isEmpty())
        return std::nullopt;
    for (const QString& separator :
         {QStringLiteral("▸"), QStringLiteral(" > "), QStringLiteral("›"), QStringLiteral(" / ")}) {
        if (!t.contains(separator))
            continue;
        QStringList pieces;
        for (const QString& piece : t.split(separator)) {
            const QString p = trimmedCell(piece);
            if (!p.isEmpty())
                pieces << p;
        }
        if (pieces.size() >= 2) {
            const QString client = pieces.takeFirst();
            return Path{client, pieces.join(QStringLiteral(" › "))};
        }
    }
    return Path{std::nullopt, t};
}

std::optional<bool> billable(const QString& text) {
    const QString key = ImportText::headerKey(text);
    static const QStringList yes = {"yes",   "true",     "oui",     "1",     "billable", "facturable",
                                    "billed", "paid",    "facture", "paye",  "unbilled", "a facturer"};
    static const QStringList no = {"no", "false", "non", "0", "non-billable", "not billable", "non facturable"};
    if (yes.contains(key))
        return true;
    if (no.contains(key))
        return false;
    return std::nullopt;
}

std::optional<double> atTimeOfDay(double dayStart, double seconds) {
    if (seconds >= 0 && seconds < 86400 && uniformDay(dayStart))
        return dayStart + seconds;
    auto calendar = localCalendarAt(dayStart);
    const int whole = int(std::floor(seconds));
    calendar->set(UCAL_HOUR_OF_DAY, whole / 3600);
    calendar->set(UCAL_MINUTE, (whole / 60) % 60);
    calendar->set(UCAL_SECOND, whole % 60);
    calendar->set(UCAL_MILLISECOND, 0);
    const auto moment = timeOf(*calendar);
    if (!moment)
        return std::nullopt;
    return *moment + (seconds - whole);
}

std::optional<double> nextDay(double moment) {
    auto calendar = localCalendarAt(moment);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setLenient(true);
    calendar->add(UCAL_DATE, 1, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return timeOf(*calendar);
}

std::optional<double> repeatedInstant(double moment) {
    const icu::TimeZone& zone = formats().dateTime.front().format->getTimeZone();
    const auto offset = [&](double at) {
        int32_t raw = 0;
        int32_t saving = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone.getOffset(at * 1000.0, false, raw, saving, status);
        return U_SUCCESS(status) ? (raw + saving) / 1000.0 : 0.0;
    };
    // The clock goes back by `shift` within the next hours, and the wall time
    // of `moment` comes again `shift` later.
    const double shift = offset(moment) - offset(moment + 3 * 3600);
    if (shift <= 0 || offset(moment + shift) != offset(moment) - shift)
        return std::nullopt;
    return moment + shift;
}

namespace {
// Whether the wall time of those fields is one the spring clock change skips.
bool skipped(int year, int month, int day, int hour, int minute, int second) {
    auto calendar = freshCalendar();
    calendar->setLenient(true);
    calendar->clear();
    calendar->set(year, month - 1, day, hour, minute, second);
    UErrorCode status = U_ZERO_ERROR;
    calendar->getTime(status);
    if (U_FAILURE(status))
        return false;
    return calendar->get(UCAL_HOUR_OF_DAY, status) != hour || calendar->get(UCAL_MINUTE, status) != minute;
}
}

bool inClockGap(double dayStart, double seconds) {
    if (seconds < 0 || seconds >= 86400)
        return false;
    auto calendar = localCalendarAt(dayStart);
    UErrorCode status = U_ZERO_ERROR;
    const int year = calendar->get(UCAL_YEAR, status);
    const int month = calendar->get(UCAL_MONTH, status) + 1;
    const int day = calendar->get(UCAL_DATE, status);
    const int whole = int(seconds);
    return U_SUCCESS(status) && skipped(year, month, day, whole / 3600, (whole / 60) % 60, whole % 60);
}

bool inClockGap(const QString& text, std::optional<DateOrder> order) {
    const std::optional<Fields> f = quickFields(trimmedCell(text), order, true);
    return f && skipped(f->year, f->month, f->day, f->hour, f->minute, f->second);
}

double startOfDay(double moment) {
    auto calendar = localCalendarAt(moment);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    calendar->setLenient(true);
    return timeOf(*calendar).value_or(moment);
}

}
