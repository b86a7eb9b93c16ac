#pragma once
#include "classification/Catalog.h"
#include "classification/DayDigest.h"
#include "storage/ProgramCalendar.h"
#include "storage/Classified.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ActivityStore;
class BillingStore;
class DigestKeeper;
class Database;
class Timer;
class ProjectStore;
class SearchIndexFill;

// The one facade through which the program reads classified time and makes the
// edits that touch several rows. Whole past days are kept classified in a cache
// validated by the store's fingerprint of each day; today is always read afresh.
// Lives on the main thread.
class Workspace : public QObject {
    Q_OBJECT
    struct CachedDay {
        QString fingerprint;
        std::vector<Classified> items;
        std::uint64_t used = 0;
    };

public:
    // Without a store (no database) every read is empty and every edit refused.
    Workspace(ActivityStore* store, Catalog& catalog, ProjectStore& projects, QObject* parent = nullptr);
    ~Workspace() override;

    // The items of the calendar day holding `date`.
    std::vector<Classified> day(double date);
    // The items of [from, to), every activity clipped to the span; days in order.
    std::vector<Classified> items(double from, double to);
    // What to read for the items billed in [from, to): Insights::billingSpan()
    // with the longest stored activity.
    std::pair<double, double> billingSpan(double from, double to) const;
    // What billing [from, to) reads: billingSpan(), and on to the end of a run
    // open at its end however many days it lasts.
    std::vector<Classified> billingRead(double from, double to);
    // Those items (Insights::billedIn()): work that runs on past midnight counts
    // on the day it started, and a period takes it by that start, whole.
    std::vector<Classified> billedIn(double from, double to);
    // The summary of [from, to): its time as it fell, its money as billed in
    // it (Insights::summary() over both), from one read.
    Summary summary(double from, double to);
    // The figures of each day of [from, to) that has activities, in day order:
    // what items() would give for each day, folded, with the billing marks of
    // its project time. Whole past days are kept (a few hundred bytes each) until
    // one of their rows, assignments or marks changes or a change is published.
    std::vector<DayDigest> digests(double from, double to);
    // The digests billing [from, to) reads: those of its days, of the day
    // before (work that goes on into `from` is billed before it) and of the
    // days after `to` that work open at its end goes on into without a break.
    // `readTo`: where the read ended.
    std::vector<DayDigest> billingDigests(double from, double to, double* readTo = nullptr);
    // The days read first for that: from the start of the day before `from`'s, to `to`.
    std::pair<double, double> billingDays(double from, double to);
    // The span's totals from its digests.
    // Those of whole past days are kept until a digest or one of their days changes.
    SpanTotals totals(double from, double to);
    // The same totals without holding this thread: the whole past days the
    // digests lack are read on a worker thread with its own read-only connection
    // (WAL lets it read while the recorder writes), then `done` runs here, always
    // after this call returns, once for every request. Days written while the
    // worker read are read again.
    void requestTotals(double from, double to, std::function<void(const SpanTotals&)> done);
    // Whether a request's worker is still reading.
    bool reading() const;
    // Whether a worker recomputes more than a month of digests (rules changed,
    // digests missing): holders of totals keep showing theirs, marked as being
    // updated, until the answer comes.
    bool recomputing() const;

    // The items of a span read on another thread as items() gives them: made
    // here, read there through a read-only connection to the same file (WAL
    // lets it read while the recorder writes), then handed back to keep().
    struct SpanRead {
        QString path;  // the file to open read-only
        double from = 0;
        double to = 0;
        // Runs on the worker, inside the caller's read transaction when it wants
        // one snapshot of the file. Whole past days still cached here are taken
        // from the cache while their fingerprint is unchanged; the others are
        // read and classified. Stops between two days once `cancel` is set
        // (what it returns then is partial). Throws DatabaseError.
        std::vector<Classified> items(Database& reader, const std::atomic<bool>* cancel = nullptr);
        // The items billed in [billedFrom, billedTo) (Insights::billedIn()) from a
        // read over billingSpan(), read on to the end of a run open at its end.
        // Only that part of the span is read: a long span can be read a slice at a time.
        std::vector<Classified> billedIn(Database& reader, double billedFrom, double billedTo,
                                         const std::atomic<bool>* cancel = nullptr);
        // [from, to) cut in slices of about `days` stored days, at starts of
        // days: from, the slices' starts, to. Days before the first stored one
        // or after the last make no slice.
        std::vector<double> slices(double from, double to, int days) const;

    private:
        friend class Workspace;
        struct Cut {
            double start = 0;
            double end = 0;
            bool whole = false;  // a whole past day: cached and kept
        };
        std::vector<Category> categories_;
        std::vector<Rule> rules_;
        std::vector<Project> projects_;
        std::vector<Cut> cuts_;
        double longest_ = 0;  // the store's longest activity
        std::optional<ProgramCalendar> calendar_;  // made here: it reads the preferences
        double now_ = 0;
        QHash<double, CachedDay> cache_;  // shared with the workspace's, never changed here
        std::vector<std::pair<double, CachedDay>> fresh_;  // whole days read by the worker
        std::size_t freshItems_ = 0;
        bool outgrown_ = false;  // more whole days read than the cache holds: none kept
        std::uint64_t generation_ = 0;
        std::vector<Classified> read(Database& reader, double from, double to, const std::atomic<bool>* cancel);
    };
    // None when the items are not read from a file (demonstration data, no
    // store, a database in memory): items() answers at once then.
    std::optional<SpanRead> spanRead(double from, double to) const;
    // Keeps the whole past days a finished read had to read, unless the caches
    // were emptied meanwhile or they outgrew the cache's bound.
    void keep(SpanRead&& read);

    // Non-idle activities of the span matching the query (at most searchLimit,
    // newest first), classified, not clipped. `cut`, when given, tells whether
    // more activities matched than were kept.
    std::vector<Classified> search(const QString& query, double from, double to, bool* cut = nullptr);
    static constexpr int searchLimit = 2000;
    // The same search made here and run on another thread through a read-only
    // connection to the same file, so a keystroke never waits for a walk over
    // the whole history. None when the search reads no file (demonstration
    // data, no store, a database in memory, a blank query): search() answers
    // at once then.
    struct SearchRead {
        QString path;  // the file to open read-only
        // Runs on the worker: what search() gives. Throws DatabaseError (also
        // when the reader's statements are stopped).
        std::vector<Classified> items(Database& reader, bool* cut = nullptr) const;

    private:
        friend class Workspace;
        QString query_;
        double from_ = 0;
        double to_ = 0;
        std::vector<Category> categories_;
        std::vector<Rule> rules_;
        std::vector<Project> projects_;
    };
    std::optional<SearchRead> searchRead(const QString& query, double from, double to) const;
    // A worker's search failed, or did not: logged and told as search() tells its own.
    void searched(const std::optional<QString>& error);

    // Manual time of a project; true when committed.
    bool addManual(double start, double end, const QString& label, std::optional<std::int64_t> project);
    // Idle time turned into manual time named by the label, assigned to the
    // project. Ids of activities that are not idle are left as they are.
    bool qualifyIdle(const std::vector<std::int64_t>& ids, const QString& label, std::optional<std::int64_t> project);
    // The span becomes manual time of the project, no moment counted twice. The
    // parts of activities outside the span keep their assignment, note, billing
    // mark, device and import batch.
    bool countEvent(double start, double end, const QString& label, std::optional<std::int64_t> project);
    // Deletes the manual activities among the ids (their assignments go with
    // them), all or none; recorded time that a manual block absorbed stays.
    bool deleteManual(const std::vector<std::int64_t>& ids);

    // The text of the last failed write; setting it is a change publication.
    const std::optional<QString>& writeError() const { return writeError_; }
    void setWriteError(const std::optional<QString>& text);
    // The text of the failure of the last read: its items lack what could not be
    // read (such a day is never cached). Pages, reports and agent tools check it.
    const std::optional<QString>& readError() const { return readError_; }

    // Demonstration activities replace the store for every read; their billing
    // marks, when given, are read from that store as the file's would be.
    const std::optional<std::vector<Activity>>& demo() const { return demo_; }
    void setDemo(std::optional<std::vector<Activity>> activities, BillingStore* billing = nullptr);

    // Number of whole past days held in the cache.
    int cachedDays() const { return int(dayCache_.size()); }
    // Number of items held in the cache, and the bound it is trimmed to (the days
    // used longest ago go first).
    std::size_t cachedItems() const { return cachedItems_; }
    static constexpr std::size_t cacheItemBound = 50000;
    // Number of whole past days whose digest is in memory.
    int digestDays() const;
    // How the whole past days got their digests in this workspace's life.
    DigestCounts digestCounts() const;

    Catalog& catalog() { return catalog_; }
    ActivityStore* store() { return store_; }
    ProjectStore& projects() { return projects_; }

    // Makes the workspace publish a change (its day cache is emptied).
    void publishChange() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void readErrorChanged();
    void recomputingChanged();
    // The span totals may differ from those last answered: holders ask again.
    void totalsChanged();

private:
    // The file a worker's read-only connection can read; none for demonstration
    // data, without a store, or for a database in memory.
    std::optional<QString> readerPath() const;
    // Throws DatabaseError when the activities or their assignments cannot be read.
    std::vector<Classified> compute(double from, double to, RuleScorer* scorer = nullptr);
    bool write(const QString& label, const std::function<void()>& body);
    void qualify(const std::vector<std::int64_t>& ids, const QString& label);
    std::int64_t insertManual(double start, double end, const QString& label);
    void copyOrigin(std::int64_t from, std::int64_t to, bool withAssignmentAndBilling);
    void setReadError(const std::optional<QString>& text);
    void trimCache();
    void clearCaches();
    // One span read from a store and classified: merged across machines, clipped.
    // Throws DatabaseError. Runs on any thread with its own store and catalog.
    static std::vector<Classified> readSpan(ActivityStore& store, const Catalog& catalog,
                                            const std::vector<Project>& projects, double from, double to,
                                            RuleScorer* scorer = nullptr);

    ActivityStore* store_;
    Catalog& catalog_;
    ProjectStore& projects_;
    std::optional<std::vector<Activity>> demo_;
    BillingStore* demoBilling_ = nullptr;
    QHash<double, CachedDay> dayCache_;
    std::size_t cachedItems_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t generation_ = 0;  // moves whenever the caches are emptied
    DigestKeeper* digests_ = nullptr;  // with a store
    std::unique_ptr<Timer> searchFill_;
    std::unique_ptr<SearchIndexFill> searchWorker_;
    std::optional<QString> writeError_;
    std::optional<QString> readError_;
};
