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

std::pair<double, double> startingSpan(double from, double to, double longest) {
    return {from - 1, to + std::max(0.0, longest)};
}

std::vector<Classified> startingIn(std::vector<Classified> read, double from, double to,
                                   const ProgramCalendar& calendar) {
    std::vector<Classified> whole;
    whole.reserve(read.size());
    // The piece of each stored activity that the next one may continue.
    QHash<std::int64_t, std::size_t> last;
    for (Classified& item : read) {
        const double start = item.activity.start;
        const auto found = item.activity.id == 0 ? last.constEnd() : last.constFind(item.activity.id);
        if (found != last.constEnd() && whole[*found].activity.end == start &&
            (start == from || calendar.startOfDay(start) == start)) {
            whole[*found].activity.end = item.activity.end;
            continue;
        }
        last.insert(item.activity.id, whole.size());
        whole.push_back(std::move(item));
    }
    std::erase_if(whole, [&](const Classified& item) {
        return !(item.activity.start >= from && item.activity.start < to);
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

Summary summary(const std::vector<Classified>& items, const ProgramCalendar& calendar) {
    Summary out;
    Totals<std::int64_t, ProjectTotal> projects;
    Totals<std::int64_t, CategoryTotal> categories;
    Totals<QString, LabelTotal> labels, apps, domains, documents;
    QHash<std::int64_t, QMap<double, double>> billableByDay;

    for (const Classified& item : items) {
        if (isIdle(item))
            continue;
        const Activity& a = item.activity;
        const double s = seconds(item);
        out.active += s;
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
        if (item.project && item.project->billable) {
            out.billable += s;
            billableByDay[item.project->id][calendar.startOfDay(a.start)] += s;
        }
    }

    // Priced per project and per day, so each day's time is rounded on its own.
    for (ProjectTotal& total : projects.entries) {
        const auto it = billableByDay.constFind(total.id());
        if (it == billableByDay.constEnd() || !total.project)
            continue;
        for (double daySeconds : *it)
            total.amountCents += total.project->amountCentsForDaySeconds(daySeconds);
        out.amountCents += total.amountCents;
    }

    out.byProject = projects.sorted();
    out.byCategory = categories.sorted();
    out.byLabel = labels.sorted();
    out.byApp = apps.sorted();
    out.byDomain = domains.sorted();
    out.byDocument = documents.sorted();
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
