#include "classification/Insights.h"

#include "storage/ProgramCalendar.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace {

QString canonical(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// Entries in a vector with an index, sorted by seconds at the end.
template <class Key, class Entry>
struct Totals {
    QHash<Key, std::size_t> index;
    std::vector<Entry> entries;

    template <class Make>
    Entry& at(const Key& key, Make make) {
        const auto it = index.constFind(key);
        if (it != index.constEnd())
            return entries[*it];
        index.insert(key, entries.size());
        entries.push_back(make());
        return entries.back();
    }
    std::vector<Entry> sorted() {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.seconds > b.seconds; });
        return std::move(entries);
    }
};

void addLabel(Totals<QString, LabelTotal>& totals, const QString& label, const std::optional<QString>& bundleID,
              double s) {
    totals.at(canonical(label), [&] { return LabelTotal{label, bundleID, 0}; }).seconds += s;
}

bool isIdle(const Classified& item) { return item.activity.kind == Activity::Kind::idle; }

std::optional<std::int64_t> projectID(const Classified& item) {
    return item.project ? std::optional<std::int64_t>(item.project->id) : std::nullopt;
}
std::optional<std::int64_t> categoryID(const Classified& item) {
    return item.category ? std::optional<std::int64_t>(item.category->id) : std::nullopt;
}

}  // namespace

double Summary::unassigned() const {
    for (const ProjectTotal& t : byProject)
        if (!t.project)
            return t.seconds;
    return 0;
}

namespace Insights {

EdgePiece edgePiece(Activity::Kind kind, double start, double end, const Project* project) {
    const bool counted = kind != Activity::Kind::idle && project;
    return EdgePiece{start, end, counted ? project->id : 0};
}

EdgePiece edgePiece(const Classified& item) {
    const Activity& a = item.activity;
    return edgePiece(a.kind, a.start, a.end, item.project ? &*item.project : nullptr);
}

DayEdges dayEdges(const std::vector<EdgePiece>& pieces, double dayStart, double dayEnd, std::vector<bool>* lead) {
    DayEdges edges;
    if (lead)
        lead->assign(pieces.size(), false);
    // Pieces without time neither make a run nor break one.
    std::vector<std::size_t> order;
    order.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].end > pieces[i].start)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pieces[a].start < pieces[b].start; });
    if (order.empty())
        return edges;
    // Each piece's run: the same project, each piece starting where the one before ends.
    const auto continues = [&](std::size_t k) {
        const EdgePiece& before = pieces[order[k - 1]];
        const EdgePiece& piece = pieces[order[k]];
        return piece.project != 0 && piece.project == before.project && piece.start == before.end;
    };
    std::size_t leadCount = 0;
    if (pieces[order.front()].project != 0 && pieces[order.front()].start == dayStart) {
        edges.lead = pieces[order.front()].project;
        leadCount = 1;
        while (leadCount < order.size() && continues(leadCount))
            ++leadCount;
        if (lead)
            for (std::size_t k = 0; k < leadCount; ++k)
                (*lead)[order[k]] = true;
    }
    const EdgePiece& last = pieces[order.back()];
    if (last.project != 0 && last.end >= dayEnd) {
        edges.open = last.project;
        edges.end = dayEnd;
        std::size_t first = order.size() - 1;
        while (first > 0 && continues(first))
            --first;
        edges.openStart = pieces[order[first]].start;
        edges.through = first == 0 && leadCount == order.size();
    }
    return edges;
}

double RunCarry::lead(double dayStart, const DayEdges& edges) {
    const bool carried = project_ != 0 && edges.lead == project_ && at_ == dayStart;
    const double leadStart = carried ? start_ : dayStart;
    leadDay_ = carried ? startDay_ : dayStart;
    project_ = edges.open;
    at_ = edges.end;
    start_ = edges.through ? leadStart : edges.openStart;
    startDay_ = edges.through ? leadDay_ : dayStart;
    return leadStart;
}

std::pair<double, double> billingSpan(double from, double to, double longest, const ProgramCalendar& calendar) {
    // A bound within a day cuts the time there, as it fell.
    const double readFrom = calendar.startOfDay(from) == from ? from - 1 : from;
    const double readTo = calendar.startOfDay(to) == to ? calendar.endOfDay(to + std::max(0.0, longest)) : to;
    return {readFrom, std::max(readTo, to)};
}

namespace {

// Walks pieces in time order day by day: `visit(first, last, dayStart, leadStart, lead)`
// for the pieces [first, last) of each day.
template <class Visit>
void walkDays(const std::vector<EdgePiece>& pieces, const ProgramCalendar& calendar, RunCarry& carry, Visit visit) {
    std::vector<EdgePiece> ofDay;
    std::vector<bool> lead;
    for (std::size_t first = 0; first < pieces.size();) {
        const double day = calendar.startOfDay(pieces[first].start);
        const double next = calendar.endOfDay(pieces[first].start);
        std::size_t last = first;
        while (last < pieces.size() && pieces[last].start < next)
            ++last;
        ofDay.assign(pieces.begin() + std::ptrdiff_t(first), pieces.begin() + std::ptrdiff_t(last));
        const double leadStart = carry.lead(day, dayEdges(ofDay, day, next, &lead));
        visit(first, last, day, leadStart, lead);
        first = last;
    }
}

}  // namespace

bool runGoesOn(const std::vector<Classified>& read, double to, double readTo, const ProgramCalendar& calendar) {
    if (calendar.startOfDay(readTo) != readTo)
        return false;  // a bound within a day cuts the time there
    // Nearly always no work of a project reaches the read's end: no run is open
    // there, and the days need not be walked.
    if (std::none_of(read.begin(), read.end(), [&](const Classified& item) {
            const EdgePiece piece = edgePiece(item);
            return piece.project != 0 && piece.end >= readTo;
        }))
        return false;
    std::vector<EdgePiece> pieces;
    pieces.reserve(read.size());
    for (const Classified& item : read)
        pieces.push_back(edgePiece(item));
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const EdgePiece& a, const EdgePiece& b) { return a.start < b.start; });
    RunCarry carry;
    walkDays(pieces, calendar, carry, [](auto&&...) {});
    const std::optional<double> open = carry.openAt(readTo);
    return open && *open < to;
}

void readRunToItsEnd(std::vector<Classified>& read, double to, double readTo, double now,
                     const ProgramCalendar& calendar,
                     const std::function<std::vector<Classified>(double, double)>& more) {
    while (readTo < now && runGoesOn(read, to, readTo, calendar)) {
        const double next = calendar.endOfDay(readTo);
        if (next <= readTo)
            return;
        std::vector<Classified> day = more(readTo, next);
        if (day.empty())
            return;
        read.insert(read.end(), std::make_move_iterator(day.begin()), std::make_move_iterator(day.end()));
        readTo = next;
    }
}

std::vector<Classified> billedIn(std::vector<Classified> read, double from, double to,
                                 const ProgramCalendar& calendar) {
    std::stable_sort(read.begin(), read.end(), [](const Classified& a, const Classified& b) {
        return a.activity.start < b.activity.start;
    });
    // Day by day, in order: where each day's lead run started.
    std::vector<EdgePiece> pieces;
    pieces.reserve(read.size());
    for (const Classified& item : read)
        pieces.push_back(edgePiece(item));
    RunCarry carry;
    walkDays(pieces, calendar, carry,
             [&](std::size_t first, std::size_t last, double day, double leadStart, const std::vector<bool>& lead) {
                 if (leadStart != day)
                     for (std::size_t i = first; i < last; ++i)
                         if (lead[i - first])
                             read[i].runStart = leadStart;
             });

    std::vector<Classified> whole;
    whole.reserve(read.size());
    // The piece of each stored activity that the next one may continue.
    QHash<std::int64_t, std::size_t> pieceOf;
    for (Classified& item : read) {
        const double start = item.activity.start;
        const auto found = item.activity.id == 0 ? pieceOf.constEnd() : pieceOf.constFind(item.activity.id);
        if (found != pieceOf.constEnd() && whole[*found].activity.end == start &&
            (start == from || calendar.startOfDay(start) == start)) {
            whole[*found].activity.end = item.activity.end;
            continue;
        }
        pieceOf.insert(item.activity.id, whole.size());
        whole.push_back(std::move(item));
    }
    std::erase_if(whole, [&](const Classified& item) {
        const double at = item.billedAt();
        return !(at >= from && at < to);
    });
    return whole;
}

double seconds(const Classified& item) {
    const double s = item.activity.end - item.activity.start;
    return s > 0 ? s : 0;
}

QString documentName(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return p;
    return p.section(QLatin1Char('/'), -1);
}

namespace {

// The amounts of a summary: each billable project's time priced per day, so
// each day's time is rounded on its own; `day` gives the day an item's time is
// billed on.
template <class Day>
void addAmounts(Totals<std::int64_t, ProjectTotal>& projects, const std::vector<Classified>& billed, Day day) {
    QHash<std::int64_t, std::pair<const Project*, QMap<double, double>>> billableByDay;
    for (const Classified& item : billed) {
        if (isIdle(item) || !item.project || !item.project->billable)
            continue;
        auto& [project, byDay] = billableByDay[item.project->id];
        project = &*item.project;
        byDay[day(item)] += seconds(item);
    }
    for (auto it = billableByDay.constBegin(); it != billableByDay.constEnd(); ++it) {
        const auto& [project, byDay] = *it;
        // Its entry even when none of its time fell in the span.
        ProjectTotal& total = projects.at(it.key(), [&] { return ProjectTotal{*project, 0, 0}; });
        for (double daySeconds : byDay)
            total.amountCents += project->amountCentsForDaySeconds(daySeconds);
    }
}

Summary timeSummary(const std::vector<Classified>& items, Totals<std::int64_t, ProjectTotal>& projects) {
    Summary out;
    Totals<std::int64_t, CategoryTotal> categories;
    Totals<QString, LabelTotal> labels, apps, domains, documents;

    for (const Classified& item : items) {
        if (isIdle(item))
            continue;
        const Activity& a = item.activity;
        const double s = seconds(item);
        out.active += s;
        if (item.project && item.project->billable)
            out.billable += s;
        projects.at(item.project ? item.project->id : 0, [&] { return ProjectTotal{item.project, 0, 0}; }).seconds +=
            s;
        categories.at(item.category ? item.category->id : 0, [&] { return CategoryTotal{item.category, 0}; })
            .seconds += s;
        addLabel(labels, a.label(), a.bundleID, s);
        if (a.kind == Activity::Kind::app)
            addLabel(apps, a.appName, a.bundleID, s);
        if (a.domain)
            addLabel(domains, *a.domain, a.bundleID, s);
        if (a.path)
            addLabel(documents, documentName(*a.path), a.bundleID, s);
        if (item.category && item.category->isDistraction)
            out.distraction += s;
    }
    out.byCategory = categories.sorted();
    out.byLabel = labels.sorted();
    out.byApp = apps.sorted();
    out.byDomain = domains.sorted();
    out.byDocument = documents.sorted();
    return out;
}

void finish(Summary& out, Totals<std::int64_t, ProjectTotal>& projects) {
    for (const ProjectTotal& total : projects.entries)
        out.amountCents += total.amountCents;
    out.byProject = projects.sorted();
}

}  // namespace

Summary summary(const std::vector<Classified>& items, const ProgramCalendar& calendar) {
    Totals<std::int64_t, ProjectTotal> projects;
    Summary out = timeSummary(items, projects);
    addAmounts(projects, items, [&](const Classified& item) { return calendar.startOfDay(item.activity.start); });
    finish(out, projects);
    return out;
}

Summary summary(const std::vector<Classified>& items, const std::vector<Classified>& billed,
                const ProgramCalendar& calendar) {
    Totals<std::int64_t, ProjectTotal> projects;
    // Every time figure is the time that fell in the span; only money follows the billing rule.
    Summary out = timeSummary(items, projects);
    addAmounts(projects, billed, [&](const Classified& item) { return calendar.startOfDay(item.billedAt()); });
    finish(out, projects);
    return out;
}

DayTotal dayTotal(const std::vector<Classified>& items, double day) {
    DayTotal out;
    out.day = day;
    std::vector<std::pair<const Project*, double>> perProject;
    for (const Classified& item : items) {
        if (isIdle(item))
            continue;
        const double s = seconds(item);
        out.active += s;
        if (item.project && item.project->billable) {
            out.billable += s;
            auto it = std::find_if(perProject.begin(), perProject.end(),
                                   [&](const auto& e) { return e.first->id == item.project->id; });
            if (it == perProject.end())
                perProject.emplace_back(&*item.project, s);
            else
                it->second += s;
        }
    }
    for (const auto& [project, s] : perProject)
        out.amountCents += project->amountCentsForDaySeconds(s);
    return out;
}

std::vector<DayTotal> daily(const std::vector<Classified>& items, double from, int days,
                            const ProgramCalendar& calendar) {
    std::vector<DayTotal> out;
    if (days <= 0)
        return out;
    const double first = calendar.startOfDay(from);
    QHash<double, std::vector<Classified>> groups;
    for (const Classified& item : items)
        groups[calendar.startOfDay(item.activity.start)].push_back(item);
    out.reserve(std::size_t(days));
    for (int i = 0; i < days; ++i) {
        const double day = calendar.startOfDay(calendar.addDays(first, i));
        out.push_back(dayTotal(groups.value(day), day));
    }
    return out;
}

bool sameWork(const Block& block, const Classified& item) {
    if (block.items.empty())
        return false;
    const Classified& first = block.items.front();
    if (isIdle(first) || isIdle(item))
        return isIdle(first) && isIdle(item);
    if (projectID(first) != projectID(item) || categoryID(first) != categoryID(item))
        return false;
    const std::optional<QString>* blockNote = nullptr;
    for (const Classified& i : block.items)
        if (i.note) {
            blockNote = &i.note;
            break;
        }
    if (blockNote && item.note)
        return canonical(**blockNote) == canonical(*item.note);
    return true;
}

std::vector<Block> blocks(const std::vector<Classified>& items) {
    std::vector<Classified> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Classified& a, const Classified& b) { return a.activity.start < b.activity.start; });
    std::vector<Block> first;
    for (Classified& item : sorted) {
        if (seconds(item) < 1)
            continue;
        if (!first.empty()) {
            Block& last = first.back();
            const double gap = item.activity.start - last.items.back().activity.end;
            if (sameWork(last, item) && gap < 120) {
                last.items.push_back(std::move(item));
                continue;
            }
        }
        first.push_back(Block{{std::move(item)}});
    }

    // Folds a short interruption between two blocks of the same work into one block.
    std::vector<Block> out;
    for (Block& c : first) {
        if (out.size() >= 2) {
            Block& b = out.back();
            Block& a = out[out.size() - 2];
            if (b.seconds() < 120 && !isIdle(b.items.front()) && sameWork(a, c.items.front())) {
                std::vector<Classified> moved = std::move(b.items);
                out.pop_back();
                Block& target = out.back();
                for (Classified& i : moved)
                    target.items.push_back(std::move(i));
                for (Classified& i : c.items)
                    target.items.push_back(std::move(i));
                continue;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace Insights

QString Block::id() const {
    const std::int64_t first = items.empty() ? 0 : items.front().activity.id;
    const double s = start();
    QString number = QString::number(s, 'f', QLocale::FloatingPointShortest);
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QLatin1String(".0");
    return QString::number(first) + QLatin1Char('@') + number;
}

double Block::start() const { return items.empty() ? Insights::distantPast : items.front().activity.start; }

double Block::end() const { return items.empty() ? Insights::distantPast : items.back().activity.end; }

double Block::seconds() const {
    double total = 0;
    for (const Classified& i : items)
        total += Insights::seconds(i);
    return total;
}

std::vector<std::int64_t> Block::activityIDs() const {
    std::vector<std::int64_t> ids;
    ids.reserve(items.size());
    for (const Classified& i : items)
        ids.push_back(i.activity.id);
    return ids;
}

bool Block::manual() const {
    return std::any_of(items.begin(), items.end(), [](const Classified& i) { return i.manual; });
}

std::vector<LabelTotal> Block::labels() const {
    Totals<QString, LabelTotal> totals;
    for (const Classified& i : items)
        addLabel(totals, i.activity.label(), i.activity.bundleID, Insights::seconds(i));
    return totals.sorted();
}
