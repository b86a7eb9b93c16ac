#pragma once
#include "classification/Insights.h"
#include "storage/BillingStatus.h"
#include "storage/BillingTotals.h"
#include "storage/Classified.h"

#include <QByteArray>
#include <QHash>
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
    // Billable project time by billing status.
    struct StatusSeconds {
        BillingStatus status = BillingStatus::toBill;
        std::int64_t project = 0;
        double seconds = 0;
    };

    double day = 0;  // the start of the day
    double active = 0;
    double billable = 0;
    double distraction = 0;
    std::vector<ProjectSeconds> projects;      // in order of first appearance
    std::vector<CategorySeconds> categories;   // in order of first appearance
    std::vector<StatusSeconds> statuses;       // in order of first appearance; items billed on their start day
    std::vector<Project> projectValues;        // each project met, for pricing
    std::vector<Category> categoryValues;      // each category met

    // Folds a day's items; `marks` holds the stored billing mark of any of them.
    static DayDigest make(double day, const std::vector<Classified>& items, const BillingMarks& marks);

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
    // The day's amount: each billable project's time priced once.
    std::int64_t amountCents() const;
};

class DayDigest::Builder {
public:
    explicit Builder(double day);
    void add(Activity::Kind kind, double seconds, const Project* project, const Category* category,
             BillingStatus status) {
        add(kind, seconds, project, category, status, seconds);
    }
    // `billed`: the seconds billed on this day, which differ from the day's
    // own when the item runs past midnight: it is billed whole on the day it
    // starts, and not on the next.
    void add(Activity::Kind kind, double seconds, const Project* project, const Category* category,
             BillingStatus status, double billed);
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
    std::vector<DayTotal> daily;             // one per day that has a digest, in day order
    BillingTotals billing;

    static SpanTotals make(const std::vector<DayDigest>& days);
};
