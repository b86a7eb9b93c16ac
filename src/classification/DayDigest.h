#pragma once
#include "classification/Insights.h"
#include "storage/BillingStatus.h"
#include "storage/BillingTotals.h"
#include "storage/Classified.h"

#include <QByteArray>
#include <QHash>
#include <QtNumeric>
#include <cstdint>
#include <optional>
#include <vector>

class ProgramCalendar;

// The figures of one calendar day's classified items, small enough to keep for
// every day of ten years: the pages that add up long spans (the to-bill card,
// budgets, the history chart) read these instead of every item. Each sum runs
// in item order, as the computations over items do, so prices agree to the cent.
struct DayDigest {
    // Time of one project on the day (project 0: time without project).
    struct ProjectSeconds {
        std::int64_t project = 0;
        double seconds = 0;
    };
    // Time of one category (0: unclassified).
    struct CategorySeconds {
        std::int64_t category = 0;
        double seconds = 0;
    };
    // Billable project time by billing status; `lead`: time of the run from
    // the day's first moment, which may continue one of the day before.
    struct StatusSeconds {
        BillingStatus status = BillingStatus::toBill;
        std::int64_t project = 0;
        double seconds = 0;
        bool lead = false;
    };

    double day = 0;  // the start of the day
    double active = 0;
    double billable = 0;
    double distraction = 0;
    std::vector<ProjectSeconds> projects;      // in order of first appearance
    std::vector<CategorySeconds> categories;   // in order of first appearance
    std::vector<StatusSeconds> statuses;       // in order of first appearance
    Insights::DayEdges edges;                  // the runs at the day's two ends, for billing
    std::vector<Project> projectValues;        // each project met, for pricing
    std::vector<Category> categoryValues;      // each category met

    // Folds the items of the day [day, next); `marks` holds the stored billing mark of any of them.
    static DayDigest make(double day, double next, const std::vector<Classified>& items, const BillingMarks& marks);

    // What make() does, one item at a time in item order, from what an item's
    // figures need: its kind, its seconds, its project and category (null for
    // none) and, for billable project time, its billing status.
    class Builder;

    // The figures as the database keeps them: ids and seconds only, the seconds
    // bit for bit. decode() takes the projects and categories back from the
    // current lists; none when the bytes do not read or name one that is gone.
    QByteArray encode() const;
    static std::optional<DayDigest> decode(double day, const QByteArray& bytes,
                                           const QHash<std::int64_t, const Project*>& projects,
                                           const QHash<std::int64_t, const Category*>& categories);
    // Takes the values of its projects and categories from these lists; false
    // when one of them is gone.
    bool resolve(const QHash<std::int64_t, const Project*>& projects,
                 const QHash<std::int64_t, const Category*>& categories);

    const Project* project(std::int64_t id) const;
};

class DayDigest::Builder {
public:
    explicit Builder(double day);
    // `lead`: the item belongs to the run from the day's first moment.
    void add(Activity::Kind kind, double seconds, const Project* project, const Category* category,
             BillingStatus status, bool lead);
    void setEdges(const Insights::DayEdges& edges) { d_.edges = edges; }
    DayDigest take() { return std::move(d_); }

private:
    DayDigest d_;
};

// How a workspace's whole past days got their digests: read from the file, or
// computed (by a worker or on the spot).
struct DigestCounts {
    int read = 0;
    int computed = 0;
    int added = 0;  // span totals added up from their digests rather than kept
};

// The totals of a span of days, as Insights::summary() gives them (without the
// per-label lists) and as the billing totals give them.
struct SpanTotals {
    double active = 0;
    double billable = 0;
    double distraction = 0;
    std::int64_t amountCents = 0;
    std::vector<ProjectTotal> byProject;     // largest time first
    std::vector<CategoryTotal> byCategory;   // largest time first
    // One per day that has a digest, in day order: its time as it fell (as the
    // chart draws it) and the amount billed on it.
    std::vector<DayTotal> daily;
    BillingTotals billing;

    // From the digests of a span's days in day order. Time counts on the days
    // of [from, to) it fell on; money on the days of [from, to) it is billed
    // on, which needs the day before `from` and the days after `to` that a run
    // open at its end goes on into (Workspace::billingDigests()).
    static SpanTotals make(const std::vector<DayDigest>& days, double from = -qInf(), double to = qInf());
};
