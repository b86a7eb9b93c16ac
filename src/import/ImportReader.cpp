#include "import/ImportReader.h"

#include "import/CSVReader.h"
#include "import/ImportParse.h"

#include "storage/Format.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using Role = ImportMapping::Role;
using ImportParse::DateSign;

double ImportPreview::totalSeconds() const {
    double total = 0;
    for (const ImportEntry& e : entries)
        total += e.end - e.start;
    return total;
}

std::optional<DateOrder> ImportPreview::dateOrder() const {
    if (mapping.dateOrder)
        return mapping.dateOrder;
    if (dates == DateColumns::dayFirst)
        return DateOrder::dayFirst;
    if (dates == DateColumns::monthFirst)
        return DateOrder::monthFirst;
    return std::nullopt;
}

bool ImportPreview::asksDateOrder() const { return dates == DateColumns::undecided && !mapping.dateOrder; }

QStringList ImportPreview::ignoredTagColumns() const {
    static const QStringList keys = {QStringLiteral("tags"), QStringLiteral("tag"), QStringLiteral("etiquettes"),
                                     QStringLiteral("etiquette"), QStringLiteral("labels"), QStringLiteral("label")};
    QStringList ignored;
    for (int i = 0; i < headers.size(); ++i) {
        if (!keys.contains(ImportText::headerKey(headers[i])))
            continue;
        bool read = false;
        for (int r = int(Role::startDate); r <= int(Role::billable); ++r)
            read = read || mapping.column(Role(r)) == i;
        if (!read)
            ignored << headers[i];
    }
    return ignored;
}

namespace ImportReader {
namespace {

QString text(const char* source) { return QCoreApplication::translate("ImportReader", source); }

// A stated end and a duration that differ by no more than this agree: times are
// often written to the minute and hours to two decimals.
constexpr double agreement = 60;

bool needsOrder(DateSign sign) {
    return sign == DateSign::dayFirst || sign == DateSign::monthFirst || sign == DateSign::ambiguous;
}

// The roles whose cells may hold a date.
constexpr Role dateRoles[] = {Role::startDate, Role::startTime, Role::endDate, Role::endTime};

DateColumns dateColumns(const ImportPreview& p) {
    bool dayFirst = false;
    bool monthFirst = false;
    bool ambiguous = false;
    for (Role role : dateRoles) {
        const std::optional<int> column = p.mapping.column(role);
        if (!column || *column < 0)
            continue;
        for (const QStringList& row : p.rows) {
            if (*column >= row.size())
                continue;
            switch (ImportParse::dateSign(row[*column])) {
            case DateSign::dayFirst:
                dayFirst = true;
                break;
            case DateSign::monthFirst:
                monthFirst = true;
                break;
            case DateSign::ambiguous:
                ambiguous = true;
                break;
            case DateSign::either:
            case DateSign::none:
                break;
            }
        }
    }
    if (dayFirst != monthFirst)
        return dayFirst ? DateColumns::dayFirst : DateColumns::monthFirst;
    return dayFirst || ambiguous ? DateColumns::undecided : DateColumns::none;
}

// Of a start and an end read as the first instants of their wall times, the
// reading that an autumn clock change allows and the duration, when there is
// one, confirms; the first instants when none does.
std::pair<double, double> disambiguated(double start, double end, std::optional<double> length, bool startFixed,
                                        bool endFixed) {
    const auto fits = [&](double s, double e) { return e > s && (!length || std::abs(e - s - *length) <= agreement); };
    if (fits(start, end))
        return {start, end};
    const std::optional<double> laterStart = startFixed ? std::nullopt : ImportParse::repeatedInstant(start);
    const std::optional<double> laterEnd = endFixed ? std::nullopt : ImportParse::repeatedInstant(end);
    if (!laterStart && !laterEnd)
        return {start, end};
    const std::pair<std::optional<double>, std::optional<double>> others[] = {
        {start, laterEnd}, {laterStart, end}, {laterStart, laterEnd}};
    for (const auto& [s, e] : others)
        if (s && e && fits(*s, *e))
            return {*s, *e};
    return {start, end};
}

// "0h", "0 min", "00:00": a length of nothing, in any spelling.
bool isZero(const QString& cell) {
    static const QRegularExpression zero(QStringLiteral("^[0\\s:.,]*0[0\\s:.,hminsHMINS]*$"));
    return zero.match(cell).hasMatch();
}

// A night read past midnight longer than this is more likely a typing slip.
constexpr double longNight = 16 * 3600;

enum class Holds { nothing, times, dates, other };

// What the first non-empty cells of a column hold, leaving out those that
// read as nothing: times of day only, dates only, or anything else.
Holds holds(const ImportPreview& p, int column) {
    int seen = 0;
    int times = 0;
    int dates = 0;
    int whole = 0;
    for (const QStringList& row : p.rows) {
        if (column >= row.size() || row[column].isEmpty())
            continue;
        const QString& v = row[column];
        if (ImportParse::time(v))
            ++times;
        else if (ImportParse::dateTime(v, DateOrder::dayFirst) || ImportParse::dateTime(v, DateOrder::monthFirst))
            ++whole;
        else if (ImportParse::date(v, DateOrder::dayFirst) || ImportParse::date(v, DateOrder::monthFirst))
            ++dates;
        if (++seen == 50)
            break;
    }
    if (times > 0 && dates == 0 && whole == 0)
        return Holds::times;
    if (dates > 0 && times == 0 && whole == 0)
        return Holds::dates;
    return seen == 0 ? Holds::nothing : Holds::other;
}

// A start or end column named like "Début" or "End" that holds times of day
// only gives the times of the file's date column, not whole dates.
void readTimesOfDay(ImportPreview& p) {
    ImportMapping& m = p.mapping;
    if (m.startDate && !m.startTime && holds(p, *m.startDate) == Holds::times) {
        static const QStringList dateKeys = {QStringLiteral("date"), QStringLiteral("jour"), QStringLiteral("day")};
        for (int i = 0; i < p.headers.size(); ++i) {
            bool used = false;
            for (int r = int(Role::startDate); r <= int(Role::billable); ++r)
                used = used || m.column(Role(r)) == i;
            if (!used && dateKeys.contains(ImportText::headerKey(p.headers[i])) && holds(p, i) == Holds::dates) {
                m.startTime = m.startDate;
                m.startDate = i;
                break;
            }
        }
    }
    if (m.startTime && m.endDate && !m.endTime && holds(p, *m.endDate) == Holds::times) {
        m.endTime = m.endDate;
        m.endDate.reset();
    }
}

// Reads the rows of a preview one by one.
class Interpreter {
public:
    Interpreter(ImportPreview& p, const std::atomic<bool>* stop)
        : p_(p), m_(p.mapping), order_(p.dateOrder()), stop_(stop) {}

    void run() {
        int missingStartTimes = 0;
        for (std::size_t i = 0; i < p_.rows.size(); ++i) {
            if (stop_ && i % 512 == 0 && stop_->load())
                return;
            row_ = &p_.rows[i];
            line_ = i < p_.lines.size() ? p_.lines[i] : int(i) + 2;
            if (const std::optional<Refusal> refused = read(int(i))) {
                missingStartTimes += *refused == Refusal::missingStartTime;
                warnings_.emplace_back(line_, warning_);
            }
        }
        // A file that gives days without a start time is refused once, for what it lacks.
        if (p_.entries.empty() && missingStartTimes > 0 && missingStartTimes == int(warnings_.size())) {
            p_.refusal = text("Ce fichier donne des dates sans heure de début : il faut une heure de début pour "
                              "placer chaque entrée dans la journée.");
            warnings_.clear();
        }
        for (int line : p_.unclosedQuotes)
            warnings_.emplace_back(line, text("Ligne %1 ignorée : guillemet ouvert jamais refermé").arg(line));
        for (const auto& [line, closed] : p_.strayQuotes)
            warnings_.emplace_back(
                line, text("Ligne %1 ignorée : guillemet refermé seulement ligne %2").arg(line).arg(closed));
        std::stable_sort(warnings_.begin(), warnings_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, warning] : warnings_)
            p_.warnings << warning;
        if (p_.rows.empty() && p_.warnings.isEmpty())
            p_.refusal = text("Ce fichier n'a que sa ligne d'en-têtes : aucune ligne à importer.");
    }

private:
    enum class Refusal { other, missingStartTime };

    QString cell(Role role) const {
        const std::optional<int> c = m_.column(role);
        return c && *c >= 0 && *c < row_->size() ? (*row_)[*c] : QString();
    }

    // A date cell that cannot be read before the user says which number is the day.
    bool asksOrder(const QString& value) const { return !order_ && needsOrder(ImportParse::dateSign(value)); }

    std::optional<Refusal> refuse(const QString& warning, Refusal kind = Refusal::other) {
        warning_ = warning;
        return kind;
    }
    void caution(const QString& text) { p_.cautions << text; }
    std::optional<Refusal> askOrder(const QString& value) {
        return refuse(text("Ligne %1 ignorée : ordre des dates à choisir (« %2 »)").arg(line_).arg(value));
    }
    // A day alone, with no time of day to start from.
    std::optional<Refusal> missingStartTime(const QString& value) {
        return refuse(text("Ligne %1 ignorée : heure de début manquante (« %2 »)").arg(line_).arg(value),
                      Refusal::missingStartTime);
    }

    // A day that some order reads, with no time of day in it.
    static bool isDayOnly(const QString& value) {
        for (DateOrder order : {DateOrder::dayFirst, DateOrder::monthFirst})
            if (ImportParse::dateTime(value, order))
                return false;
        return ImportParse::date(value, DateOrder::dayFirst) || ImportParse::date(value, DateOrder::monthFirst);
    }

    std::optional<Refusal> read(int id) {
        const QString startDateCell = cell(Role::startDate);
        const QString startTimeCell = cell(Role::startTime);
        const QString endDateCell = m_.endDate ? cell(Role::endDate) : m_.endTime ? startDateCell : QString();
        const QString endTimeCell = cell(Role::endTime);
        const std::optional<double> startTime = m_.startTime ? ImportParse::time(startTimeCell) : std::nullopt;
        for (const QString& value : {startDateCell, startTimeCell}) {
            if (!asksOrder(value))
                continue;
            if (!startTime && startTimeCell.isEmpty() && isDayOnly(value))
                return missingStartTime(value);
            return askOrder(value);
        }
        std::optional<double> start;
        if (startTime) {
            if (const auto day = ImportParse::date(startDateCell, order_))
                start = ImportParse::atTimeOfDay(*day, *startTime);
        } else {
            start = ImportParse::dateTime(startDateCell, order_);
        }
        if (!start) {
            if (startTimeCell.isEmpty() && ImportParse::date(startDateCell, order_))
                return missingStartTime(startDateCell);
            bool gap = !startTime && ImportParse::inClockGap(startDateCell, order_);
            if (startTime)
                if (const auto day = ImportParse::date(startDateCell, order_))
                    gap = ImportParse::inClockGap(*day, *startTime);
            // The cells as the file gives them, with no stray space for an empty one.
            QStringList cells{startDateCell, startTimeCell};
            cells.removeAll(QString());
            const QString shown = cells.join(QLatin1Char(' '));
            if (gap)
                return refuse(text("Ligne %1 ignorée : heure inexistante (changement d'heure) (« %2 »)")
                                  .arg(line_)
                                  .arg(shown));
            return refuse(text("Ligne %1 ignorée : début illisible (« %2 »)")
                              .arg(line_)
                              .arg(shown));
        }
        for (const QString& value : {endDateCell, endTimeCell})
            if (asksOrder(value))
                return askOrder(value);

        // The end: a time of day on the end date (or on the start's day), or a date and time.
        std::optional<double> end;
        const std::optional<double> endTime = m_.endTime ? ImportParse::time(endTimeCell) : std::nullopt;
        const bool statedEndDate = m_.endDate && !endDateCell.isEmpty();
        bool midnightEnd = false;
        if (endTime) {
            std::optional<double> day = ImportParse::date(endDateCell, order_);
            if (!day)
                day = ImportParse::startOfDay(*start);
            midnightEnd = *endTime >= 86400;
            end = midnightEnd ? ImportParse::nextDay(*day) : ImportParse::atTimeOfDay(*day, *endTime);
            if (!end && ImportParse::inClockGap(*day, *endTime))
                return refuse(text("Ligne %1 ignorée : heure de fin inexistante (changement d'heure) (« %2 »)")
                                  .arg(line_)
                                  .arg(endTimeCell));
        } else if (m_.endDate || m_.endTime) {
            end = ImportParse::dateTime(endDateCell, order_);
            if (!end && ImportParse::inClockGap(endDateCell, order_))
                return refuse(text("Ligne %1 ignorée : heure de fin inexistante (changement d'heure) (« %2 »)")
                                  .arg(line_)
                                  .arg(endDateCell));
        }

        const QString durationCell = cell(Role::duration);
        const std::optional<double> given = ImportParse::duration(durationCell);
        const std::optional<double> length = given && *given > 0 ? given : std::nullopt;
        if (end)
            std::tie(start, end) = disambiguated(*start, *end, length, !startTime && ImportParse::hasOffset(startDateCell),
                                                 !endTime && ImportParse::hasOffset(endDateCell));
        // An end earlier than the start without its own date belongs to the next day.
        const std::optional<double> nextDayEnd =
            end && *end < *start && endTime && !statedEndDate ? ImportParse::nextDay(*end) : std::nullopt;
        if (end && *end > *start) {
            if (length && std::abs(*end - *start - *length) > agreement)
                caution(text("Ligne %1 : la durée « %2 » contredit le début et la fin ; début et fin retenus (%3)")
                            .arg(line_)
                            .arg(durationCell, Format::duration(*end - *start)));
        } else if (length) {
            // A usable duration wins over an end that is not after the start.
            if (end && !(nextDayEnd && std::abs(*nextDayEnd - *start - *length) <= agreement))
                caution(text("Ligne %1 : la fin « %2 » n'est pas après le début ; fin calculée avec la durée « %3 »")
                            .arg(line_)
                            .arg(m_.endTime ? endTimeCell : endDateCell, durationCell));
            end = *start + *length;
        } else if (end && *end < *start) {
            if (!nextDayEnd)
                return refuse(text("Ligne %1 ignorée : fin avant le début").arg(line_));
            end = nextDayEnd;
            if (*end - *start > longNight)
                caution(text("Ligne %1 : fin avant le début, lue le lendemain : %2 de nuit")
                            .arg(line_)
                            .arg(Format::duration(*end - *start)));
        } else if (end) {
            return refuse(text("Ligne %1 ignorée : durée nulle").arg(line_));
        } else if (given || isZero(durationCell)) {
            return refuse(!given || *given == 0 ? text("Ligne %1 ignorée : durée nulle").arg(line_)
                                      : text("Ligne %1 ignorée : durée négative « %2 »").arg(line_).arg(durationCell));
        } else if (!durationCell.isEmpty()) {
            return refuse(text("Ligne %1 ignorée : durée illisible « %2 »").arg(line_).arg(durationCell));
        } else if (const QString endCell = m_.endTime ? endTimeCell : m_.endDate ? endDateCell : QString();
                   !endCell.isEmpty()) {
            return refuse(text("Ligne %1 ignorée : fin illisible « %2 »").arg(line_).arg(endCell));
        }
        if (!end || *end <= *start)
            return refuse(text("Ligne %1 ignorée : fin ou durée manquante").arg(line_));
        if (*end - *start > 86400)
            return refuse(text("Ligne %1 ignorée : plus de 24 heures").arg(line_));
        if (midnightEnd)
            caution(text("Ligne %1 : 24:00 lu comme minuit du jour suivant").arg(line_));

        ImportEntry e;
        e.id = id;
        e.start = *start;
        e.end = *end;
        const QString client = cell(Role::client);
        if (!client.isEmpty())
            e.client = client;
        const QString project = cell(Role::project);
        if (!project.isEmpty()) {
            const auto path = ImportParse::splitPath(project);
            if (path && path->client) {
                e.project = path->project;
                if (!e.client)
                    e.client = path->client;
            } else {
                e.project = project;
            }
        }
        QStringList note;
        for (Role r : {Role::title, Role::notes})
            if (const QString value = cell(r); !value.isEmpty())
                note << value;
        if (!note.isEmpty())
            e.note = note.join(QStringLiteral(" — "));
        if (m_.billable)
            e.billable = ImportParse::billable(cell(Role::billable));
        p_.entries.push_back(std::move(e));
        return std::nullopt;
    }

    ImportPreview& p_;
    const ImportMapping& m_;
    const std::optional<DateOrder> order_;
    const std::atomic<bool>* stop_;
    const QStringList* row_ = nullptr;
    int line_ = 0;
    QString warning_;
    std::vector<std::pair<int, QString>> warnings_;
};

}  // namespace

std::optional<ImportPreview> preview(const QString& text, const std::atomic<bool>* stop) {
    CSVReader::Table table = CSVReader::read(text);
    if (table.records.empty() || table.records.front().size() < 2 || (stop && stop->load()))
        return std::nullopt;
    ImportPreview p;
    p.headers = table.records.front();
    p.source = ImportMapping::detect(p.headers);
    p.mapping = ImportMapping::guess(p.headers);
    p.rows.assign(std::make_move_iterator(table.records.begin() + 1), std::make_move_iterator(table.records.end()));
    p.lines.assign(table.lines.begin() + 1, table.lines.end());
    p.unclosedQuotes = std::move(table.unclosedQuotes);
    p.strayQuotes = std::move(table.strayQuotes);
    readTimesOfDay(p);
    interpret(p, stop);
    if (stop && stop->load())
        return std::nullopt;
    return p;
}

void interpret(ImportPreview& p, const std::atomic<bool>* stop) {
    p.entries.clear();
    p.warnings.clear();
    p.cautions.clear();
    p.refusal.reset();
    p.dates = dateColumns(p);
    Interpreter(p, stop).run();
}

}
