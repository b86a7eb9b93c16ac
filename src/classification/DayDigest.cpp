#include "classification/DayDigest.h"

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

DayDigest DayDigest::make(double day, const std::vector<Classified>& items, const BillingMarks& marks) {
    DayDigest d;
    d.day = day;
    for (const Classified& item : items) {
        if (item.activity.kind == Activity::Kind::idle)
            continue;
        const double s = Insights::seconds(item);
        d.active += s;
        const std::int64_t project = item.project ? item.project->id : 0;
        entry(d.projects, &ProjectSeconds::project, project).seconds += s;
        if (item.project && !d.project(project))
            d.projectValues.push_back(*item.project);
        const std::int64_t category = item.category ? item.category->id : 0;
        entry(d.categories, &CategorySeconds::category, category).seconds += s;
        if (item.category && std::none_of(d.categoryValues.begin(), d.categoryValues.end(),
                                          [&](const Category& c) { return c.id == category; }))
            d.categoryValues.push_back(*item.category);
        if (item.category && item.category->isDistraction)
            d.distraction += s;
        if (item.project && item.project->billable) {
            d.billable += s;
            const auto mark = marks.find(item.activity.id);
            const BillingStatus status = mark == marks.end() ? BillingStatus::toBill : mark->second.status;
            auto found = std::find_if(d.statuses.begin(), d.statuses.end(), [&](const StatusSeconds& e) {
                return e.status == status && e.project == project;
            });
            if (found == d.statuses.end())
                d.statuses.push_back(StatusSeconds{status, project, s});
            else
                found->seconds += s;
        }
    }
    return d;
}

const Project* DayDigest::project(std::int64_t id) const {
    for (const Project& p : projectValues)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::int64_t DayDigest::amountCents() const {
    std::int64_t cents = 0;
    for (const ProjectSeconds& e : projects) {
        const Project* p = project(e.project);
        if (p && p->billable)
            cents += p->amountCentsForDaySeconds(e.seconds);
    }
    return cents;
}

SpanTotals SpanTotals::make(const std::vector<DayDigest>& days) {
    SpanTotals out;
    QHash<std::int64_t, std::size_t> projectIndex, categoryIndex;
    // (status, project) → the days' seconds, kept per day so each day is priced on its own.
    std::map<std::pair<BillingStatus, std::int64_t>, std::vector<double>> statusDays;
    QHash<std::int64_t, const Project*> priced;
    for (const DayDigest& d : days) {
        out.active += d.active;
        out.billable += d.billable;
        out.distraction += d.distraction;
        for (const DayDigest::ProjectSeconds& e : d.projects) {
            const Project* p = d.project(e.project);
            auto it = projectIndex.constFind(e.project);
            if (it == projectIndex.constEnd()) {
                it = projectIndex.insert(e.project, out.byProject.size());
                out.byProject.push_back(ProjectTotal{p ? std::optional<Project>(*p) : std::nullopt, 0, 0});
            }
            ProjectTotal& total = out.byProject[*it];
            total.seconds += e.seconds;
            if (p && p->billable)
                total.amountCents += p->amountCentsForDaySeconds(e.seconds);
        }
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
        for (const DayDigest::StatusSeconds& e : d.statuses) {
            statusDays[{e.status, e.project}].push_back(e.seconds);
            if (!priced.contains(e.project))
                priced.insert(e.project, d.project(e.project));
        }
        out.daily.push_back(DayTotal{d.day, d.active, d.billable, d.amountCents()});
    }
    for (const ProjectTotal& t : out.byProject)
        out.amountCents += t.amountCents;
    std::stable_sort(out.byProject.begin(), out.byProject.end(),
                     [](const ProjectTotal& a, const ProjectTotal& b) { return a.seconds > b.seconds; });
    std::stable_sort(out.byCategory.begin(), out.byCategory.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.seconds > b.seconds; });

    for (const auto& [key, seconds] : statusDays) {
        const Project* p = priced.value(key.second, nullptr);
        if (!p)
            continue;
        for (double s : seconds) {
            const std::int64_t cents = p->amountCentsForDaySeconds(s);
            switch (key.first) {
            case BillingStatus::toBill:
                out.billing.toBillCents = saturatingAdd(out.billing.toBillCents, cents);
                out.billing.toBillSeconds += s;
                break;
            case BillingStatus::billed:
                out.billing.billedCents = saturatingAdd(out.billing.billedCents, cents);
                break;
            case BillingStatus::paid:
                out.billing.paidCents = saturatingAdd(out.billing.paidCents, cents);
                break;
            case BillingStatus::nonBillable:
                break;
            }
        }
    }
    return out;
}
