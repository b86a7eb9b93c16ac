#include "import/ImportReader.h"

#include "import/CSVReader.h"
#include "import/ImportParse.h"

#include <QCoreApplication>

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

// Reads the rows of a preview one by one.
class Interpreter {
public:
    explicit Interpreter(ImportPreview& p) : p_(p), m_(p.mapping), order_(p.dateOrder()) {}

    void run() {
        int missingStartTimes = 0;
        for (std::size_t i = 0; i < p_.rows.size(); ++i) {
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
            return refuse(text("Ligne %1 ignorée : début illisible (« %2 %3 »)")
                              .arg(line_)
                              .arg(startDateCell, startTimeCell));
        }
        for (const QString& value : {endDateCell, endTimeCell})
            if (asksOrder(value))
                return askOrder(value);

        // The end: a time of day on the end date (or on the start's day), or a date and time.
        std::optional<double> end;
        const std::optional<double> endTime = m_.endTime ? ImportParse::time(endTimeCell) : std::nullopt;
        const bool statedEndDate = m_.endDate && !endDateCell.isEmpty();
        if (endTime) {
            std::optional<double> day = ImportParse::date(endDateCell, order_);
            if (!day)
                day = ImportParse::startOfDay(*start);
            end = ImportParse::atTimeOfDay(*day, *endTime);
        } else if (m_.endDate || m_.endTime) {
            end = ImportParse::dateTime(endDateCell, order_);
        }

        const std::optional<double> given = ImportParse::duration(cell(Role::duration));
        const std::optional<double> length = given && *given > 0 ? given : std::nullopt;
        if (!end) {
            if (length)
                end = *start + *length;
        } else {
            std::tie(start, end) = disambiguated(*start, *end, length, !startTime && ImportParse::hasOffset(startDateCell),
                                                 !endTime && ImportParse::hasOffset(endDateCell));
            if (*end < *start) {
                // Only an end time without its own date may belong to the next day,
                // and only where the duration, when there is one, says so too.
                const std::optional<double> next = endTime && !statedEndDate ? ImportParse::nextDay(*end) : std::nullopt;
                if (!next || (length && std::abs(*next - *start - *length) > agreement))
                    return refuse(text("Ligne %1 ignorée : fin avant le début").arg(line_));
                end = next;
            } else if (*end == *start && length) {
                end = *start + *length;
            }
        }
        if (!end || *end <= *start)
            return refuse(text("Ligne %1 ignorée : fin ou durée manquante").arg(line_));
        if (*end - *start > 86400)
            return refuse(text("Ligne %1 ignorée : plus de 24 heures").arg(line_));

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
    const QStringList* row_ = nullptr;
    int line_ = 0;
    QString warning_;
    std::vector<std::pair<int, QString>> warnings_;
};

}  // namespace

std::optional<ImportPreview> preview(const QString& text) {
    CSVReader::Table table = CSVReader::read(text);
    if (table.records.empty() || table.records.front().size() < 2)
        return std::nullopt;
    ImportPreview p;
    p.headers = table.records.front();
    p.source = ImportMapping::detect(p.headers);
    p.mapping = ImportMapping::guess(p.headers);
    p.rows.assign(std::make_move_iterator(table.records.begin() + 1), std::make_move_iterator(table.records.end()));
    p.lines.assign(table.lines.begin() + 1, table.lines.end());
    p.unclosedQuotes = std::move(table.unclosedQuotes);
    p.strayQuotes = std::move(table.strayQuotes);
    interpret(p);
    return p;
}

void interpret(ImportPreview& p) {
    p.entries.clear();
    p.warnings.clear();
    p.refusal.reset();
    p.dates = dateColumns(p);
    Interpreter(p).run();
}

}
