#include "classification/DayDigest.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <algorithm>
#include <limits>
#include <map>

namespace {

template <class Entry, class Key>
Entry& entry(std::vector<Entry>& list, Key Entry::*field, Key key) {
    for (Entry& e : list)
        if (e.*field == key)
            return e;
    Entry e;
    e.*field = key;
    list.push_back(e);
    return list.back();
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace

DayDigest::Builder::Builder(double day) { d_.day = day; }

void DayDigest::Builder::add(Activity::Kind kind, double s, const Project* project, const Category* category,
                             BillingStatus status, bool lead) {
    if (kind == Activity::Kind::idle)
        return;
    DayDigest& d = d_;
    d.active += s;
    const std::int64_t projectID = project ? project->id : 0;
    entry(d.projects, &ProjectSeconds::project, projectID).seconds += s;
    if (project && !d.project(projectID))
        d.projectValues.push_back(*project);
    const std::int64_t categoryID = category ? category->id : 0;
    entry(d.categories, &CategorySeconds::category, categoryID).seconds += s;
    if (category && std::none_of(d.categoryValues.begin(), d.categoryValues.end(),
                                 [&](const Category& c) { return c.id == categoryID; }))
        d.categoryValues.push_back(*category);
    if (category && category->isDistraction)
        d.distraction += s;
    if (project && project->billable) {
        d.billable += s;
        auto found = std::find_if(d.statuses.begin(), d.statuses.end(), [&](const StatusSeconds& e) {
            return e.status == status && e.project == projectID && e.lead == lead;
        });
        if (found == d.statuses.end())
            d.statuses.push_back(StatusSeconds{status, projectID, s, lead});
        else
            found->seconds += s;
    }
}

DayDigest DayDigest::make(double day, double next, const std::vector<Classified>& items, const BillingMarks& marks) {
    Builder builder(day);
    std::vector<Insights::EdgePiece> pieces;
    pieces.reserve(items.size());
    for (const Classified& item : items)
        pieces.push_back(Insights::edgePiece(item));
    std::vector<bool> lead;
    builder.setEdges(Insights::dayEdges(pieces, day, next, &lead));
    std::size_t i = 0;
    for (const Classified& item : items) {
        BillingStatus status = BillingStatus::toBill;
        if (item.project && item.project->billable) {
            const auto mark = marks.find(item.activity.id);
            if (mark != marks.end())
                status = mark->second.status;
        }
        builder.add(item.activity.kind, Insights::seconds(item), item.project ? &*item.project : nullptr,
                    item.category ? &*item.category : nullptr, status, lead[i++]);
    }
    return builder.take();
}

namespace {

// 2: statuses tell the lead run's time, and the day's edges follow.
constexpr quint8 encoding = 2;

}  // namespace

QByteArray DayDigest::encode() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << encoding << active << billable << distraction;
    out << quint32(projects.size());
    for (const ProjectSeconds& e : projects)
        out << qint64(e.project) << e.seconds;
    out << quint32(categories.size());
    for (const CategorySeconds& e : categories)
        out << qint64(e.category) << e.seconds;
    out << quint32(statuses.size());
    for (const StatusSeconds& e : statuses)
        out << quint8(e.status) << qint64(e.project) << e.seconds << e.lead;
    out << qint64(edges.lead) << qint64(edges.open) << edges.openStart << edges.end << edges.through;
    return bytes;
}

std::optional<DayDigest> DayDigest::decode(double day, const QByteArray& bytes,
                                           const QHash<std::int64_t, const Project*>& projectsByID,
                                           const QHash<std::int64_t, const Category*>& categoriesByID) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    DayDigest d;
    d.day = day;
    quint8 format = 0;
    in >> format >> d.active >> d.billable >> d.distraction;
    if (format != encoding)
        return std::nullopt;
    // Each list is bounded by what a day can hold; a longer count is damage.
    constexpr quint32 most = 100000;
    bool ok = true;
    // Reads one list: its count, then each entry through `entry`.
    const auto list = [&](const auto& entry) {
        quint32 count = 0;
        in >> count;
        ok = ok && count <= most;
        for (quint32 i = 0; i < count && ok; ++i)
            entry();
    };
    list([&] {
        qint64 id = 0;
        double s = 0;
        in >> id >> s;
        d.projects.push_back(ProjectSeconds{id, s});
    });
    list([&] {
        qint64 id = 0;
        double s = 0;
        in >> id >> s;
        d.categories.push_back(CategorySeconds{id, s});
    });
    list([&] {
        quint8 status = 0;
        qint64 id = 0;
        double s = 0;
        bool lead = false;
        in >> status >> id >> s >> lead;
        ok = ok && status <= quint8(BillingStatus::nonBillable);
        d.statuses.push_back(StatusSeconds{BillingStatus(status), id, s, lead});
    });
    qint64 leadProject = 0, openProject = 0;
    in >> leadProject >> openProject >> d.edges.openStart >> d.edges.end >> d.edges.through;
    d.edges.lead = leadProject;
    d.edges.open = openProject;
    if (!ok || in.status() != QDataStream::Ok || !in.atEnd() || !d.resolve(projectsByID, categoriesByID))
        return std::nullopt;
    return d;
}

bool DayDigest::resolve(const QHash<std::int64_t, const Project*>& projectsByID,
                        const QHash<std::int64_t, const Category*>& categoriesByID) {
    projectValues.clear();
    categoryValues.clear();
    for (const ProjectSeconds& e : projects) {
        if (e.project == 0)
            continue;
        const Project* p = projectsByID.value(e.project, nullptr);
        if (!p)
            return false;
        projectValues.push_back(*p);
    }
    for (const CategorySeconds& e : categories) {
        if (e.category == 0)
            continue;
        const Category* c = categoriesByID.value(e.category, nullptr);
        if (!c)
            return false;
        categoryValues.push_back(*c);
    }
    return std::all_of(statuses.begin(), statuses.end(),
                       [&](const StatusSeconds& e) { return projectsByID.contains(e.project); });
}

const Project* DayDigest::project(std::int64_t id) const {
    for (const Project& p : projectValues)
        if (p.id == id)
            return &p;
    return nullptr;
}

SpanTotals SpanTotals::make(const std::vector<DayDigest>& days, double from, double to) {
    SpanTotals out;
    QHash<std::int64_t, std::size_t> projectIndex, categoryIndex;
    const auto projectTotal = [&](std::int64_t id, const Project* p) -> ProjectTotal& {
        auto it = projectIndex.constFind(id);
        if (it == projectIndex.constEnd()) {
            it = projectIndex.insert(id, out.byProject.size());
            out.byProject.push_back(ProjectTotal{p ? std::optional<Project>(*p) : std::nullopt, 0, 0});
        }
        return out.byProject[*it];
    };
    // (status, project) → the seconds billed on each day of the span.
    std::map<std::pair<BillingStatus, std::int64_t>, std::map<double, double>> statusDays;
    QHash<std::int64_t, const Project*> priced;
    QHash<double, std::size_t> dailyOf;
    const auto inSpan = [&](double day) { return day >= from && day < to; };
    Insights::RunCarry carry;
    for (const DayDigest& d : days) {
        const double leadStart = carry.lead(d.day, d.edges);
        const double leadDay = carry.leadDay();
        for (const DayDigest::StatusSeconds& e : d.statuses) {
            const double day = e.lead && leadStart != d.day ? leadDay : d.day;
            if (!inSpan(day))
                continue;
            statusDays[{e.status, e.project}][day] += e.seconds;
            if (!priced.contains(e.project))
                priced.insert(e.project, d.project(e.project));
        }
        if (!inSpan(d.day))
            continue;
        // Time counts where it fell; only money follows the billing rule, below.
        out.active += d.active;
        out.billable += d.billable;
        out.distraction += d.distraction;
        for (const DayDigest::ProjectSeconds& e : d.projects)
            projectTotal(e.project, d.project(e.project)).seconds += e.seconds;
        for (const DayDigest::CategorySeconds& e : d.categories) {
            auto it = categoryIndex.constFind(e.category);
            if (it == categoryIndex.constEnd()) {
                it = categoryIndex.insert(e.category, out.byCategory.size());
                std::optional<Category> value;
                for (const Category& c : d.categoryValues)
                    if (c.id == e.category)
                        value = c;
                out.byCategory.push_back(CategoryTotal{value, 0});
            }
            out.byCategory[*it].seconds += e.seconds;
        }
        dailyOf.insert(d.day, out.daily.size());
        out.daily.push_back(DayTotal{d.day, d.active, d.billable, 0});
    }

    // Each project's day priced once: the amount from all its time, shared
    // among its statuses as BillingTotals does.
    std::map<std::pair<std::int64_t, double>, std::array<double, 3>> shared;
    std::map<std::pair<std::int64_t, double>, double> billed;
    for (const auto& [key, byDay] : statusDays) {
        const Project* p = priced.value(key.second, nullptr);
        if (!p)
            continue;
        for (const auto& [day, s] : byDay) {
            billed[{key.second, day}] += s;
            if (key.first == BillingStatus::toBill)
                out.billing.toBillSeconds += s;
            if (const int index = BillingTotals::shareIndex(key.first); index >= 0)
                shared[{key.second, day}][std::size_t(index)] += s;
        }
    }
    for (const auto& [key, s] : billed) {
        const Project* p = priced.value(key.first);
        const std::int64_t cents = p->amountCentsForDaySeconds(s);
        ProjectTotal& total = projectTotal(key.first, p);
        total.amountCents = saturatingAdd(total.amountCents, cents);
        if (const auto d = dailyOf.constFind(key.second); d != dailyOf.constEnd())
            out.daily[*d].amountCents = saturatingAdd(out.daily[*d].amountCents, cents);
    }
    for (const ProjectTotal& t : out.byProject)
        out.amountCents = saturatingAdd(out.amountCents, t.amountCents);
    std::stable_sort(out.byProject.begin(), out.byProject.end(),
                     [](const ProjectTotal& a, const ProjectTotal& b) { return a.seconds > b.seconds; });
    std::stable_sort(out.byCategory.begin(), out.byCategory.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.seconds > b.seconds; });
    for (const auto& [key, seconds] : shared) {
        const std::array<std::int64_t, 3> cents = BillingTotals::shareDay(*priced.value(key.first), seconds);
        out.billing.toBillCents = saturatingAdd(out.billing.toBillCents, cents[0]);
        out.billing.billedCents = saturatingAdd(out.billing.billedCents, cents[1]);
        out.billing.paidCents = saturatingAdd(out.billing.paidCents, cents[2]);
    }
    return out;
}
