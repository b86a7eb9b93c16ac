#pragma once
#include "storage/Activity.h"
#include "storage/Database.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <optional>
#include <vector>

// The shared queries of the activity table. It publishes and logs nothing:
// every failure is a DatabaseError thrown to the caller, except in refresh().
//
// Span convention: an activity belongs to [from, to) when
// "end > from AND start < to AND start >= from - longest - 1", the last bound
// letting SQLite walk the index on start instead of the whole table.
class ActivityStore {
public:
    // The creator calls refresh() at once.
    explicit ActivityStore(Database& db);

    Database& db() { return db_; }
    // At least the duration of every stored activity: the widening of every span query.
    double longest() const { return longest_; }
    // More than one machine wrote into the table.
    bool severalDevices() const { return severalDevices_; }

    // Recomputes longest and severalDevices through two indexes of their own
    // (made on the first call when missing); never throws (0 and false on failure).
    void refresh();

    // Returns the new row id; the device and sync columns are the triggers' business.
    // An imported row carries its batch from the start, and may carry its sync
    // identity (32 hex digits): identities that follow each other land side by
    // side in their index, where random ones would rewrite a page per row.
    std::int64_t insert(const Activity& activity, const std::optional<QString>& importBatch = std::nullopt,
                        const std::optional<QString>& uid = std::nullopt);
    // Many rows of one batch, each with its own sync identity, a few dozen to a
    // statement (the triggers still fire for each row, the statement's own cost
    // is paid once); returns their ids in order.
    std::vector<std::int64_t> insertMany(const std::vector<Activity>& rows, const QString& importBatch,
                                         const std::vector<QString>& uids);
    void updateEnd(std::int64_t id, double end);
    // Rewrites the application name, title, domain, kind, path and url.
    void updateDetails(const Activity& activity);
    // The row goes with its assignment and billing mark.
    void remove(std::int64_t id);

    // The latest activities of every device, newest first.
    std::vector<Activity> recent(int limit);
    // Non-idle activities of the span whose name, title, domain, path or url holds
    // the text literally (SQLite's LIKE: ASCII letters without case), newest first
    // (latest start, then highest id), at most `limit` rows (all of them when negative).
    std::vector<Activity> search(const QString& text, double from, double to, int limit);
    // A key that changes with the number, the ends or the texts of the span's rows.
    QString fingerprint(double from, double to);
    std::optional<double> firstStart();
    // The first start and a bound of the last end of the stored rows (the latest
    // start plus longest()), none without rows: a walk over the days of a span
    // asked from outside (year 1 to 9999) goes no further. Two ends of an index.
    struct Stored {
        double first = 0;
        double last = 0;
    };
    std::optional<Stored> stored();
    // The latest recorded (not imported) row of this machine: the one a run
    // killed while recording left open.
    std::optional<Activity> lastRecorded();
    std::optional<Activity> activitiesByID(std::int64_t id);
    // Every overlapping row, unclipped, by ascending start; not merged.
    std::vector<Activity> activities(double from, double to);
    // The same rows, in the same order, handed over undecoded: columns id,
    // start, end, bundle_id, app_name, title, domain, kind, path, url, device.
    void activityRows(double from, double to, const std::function<void(const Row&)>& visit);
    // One such row as activities() decodes it.
    static Activity decodeRow(const Row& row);
    // Whether a row other than idle time overlaps the span (strictly: touching ends do not).
    bool occupied(double from, double to);
    // Seconds of non-idle time inside the span, each moment once (merged as the
    // day model merges when several machines wrote or rows overlap).
    // `merge`: what needsMerge(from, to) answered, when the caller already asked.
    double activeSeconds(double from, double to, std::optional<bool> merge = std::nullopt);
    // Time of each application (kind app only), largest first.
    std::vector<AppTotal> appTotals(double from, double to, std::optional<bool> merge = std::nullopt);

    // Indexes up to `rows` more rows for the search; true when every row is
    // indexed (or the index cannot be had). Until then the search walks the rows.
    bool fillSearchIndex(int rows);
    // The same in one transaction of its own, for a connection other than the
    // one that made the index (SearchIndexFill's): true when every row is
    // indexed. Throws DatabaseError.
    bool fillSearchIndexSlice(int rows);
    bool searchIndexed() const { return searchIndexed_; }
    // Reads again whether every row is indexed, once another connection filled
    // the index; never throws.
    void checkSearchIndex();
    // Many rows written in one transaction of the caller's are indexed together
    // at its end rather than one by one (eight times cheaper): holdSearchIndex()
    // before the rows, releaseSearchIndex() with what it returned after them,
    // both inside that transaction, so a rollback undoes both.
    std::optional<std::int64_t> holdSearchIndex();
    void releaseSearchIndex(std::optional<std::int64_t> held);

    // The text as a LIKE pattern body with '\' as escape character.
    static QString escapeLike(const QString& text);

    // Whether the span's totals need the merged timeline rather than plain sums.
    bool needsMerge(double from, double to);

private:
    std::vector<SQLValue> span(double from, double to) const;
    void widen(double seconds);
    void ensureIndexes();
    std::int64_t searchFrontier();
    // The search over start in [above, below) (no upper bound without `below`),
    // through the trigram index when `indexed`, newest first, at most `limit` rows.
    std::vector<Activity> searchSlice(const QString& text, bool indexed, double from, double above,
                                      std::optional<double> below, int limit);
    // The text as one FTS5 phrase.
    static QString phrase(const QString& text);

    Database& db_;
    double longest_ = 0;
    bool severalDevices_ = false;
    bool indexesChecked_ = false;
    bool searchIndexed_ = false;
};
