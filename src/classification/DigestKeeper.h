#pragma once
#include "classification/DayDigest.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Workspace;

// The day digests of one workspace: whole past days folded into their figures,
// kept in memory and in the database file across launches (DigestStore), and
// read again where a write touched them. A launch reads the kept digests of the
// current basis in one query; days without one are recomputed, the long way on
// a worker thread with its own read-only connection, each batch kept as it
// arrives. Lives on the main thread, beside its workspace.
class DigestKeeper : public QObject {
    Q_OBJECT
public:
    explicit DigestKeeper(Workspace& workspace);
    ~DigestKeeper() override;

    // The digest of each day of [from, to) from the first stored activity on,
    // computed here where missing (partial days and today always). Whole past
    // days are kept. `failure` receives the text of a failed read.
    std::vector<DayDigest> digests(double from, double to, std::optional<QString>& failure);
    // `done` runs here once every whole past day of the span has its digest,
    // always after this call returns; every request is answered once.
    void request(double from, double to, std::function<void(const SpanTotals&)> done);

    // A worker is reading days.
    bool reading() const { return bool(refresh_); }
    // A worker is recomputing more than a month of days (rules changed,
    // digests missing): pages keep their figures and say they are being updated.
    bool recomputing() const { return refresh_ && refresh_->days > recomputingDays; }
    static constexpr std::size_t recomputingDays = 31;
    // Whole past days whose digest is in memory.
    int days() const { return int(memory_.size()); }
    const DigestCounts& counts() const { return counts_; }

    // Categories, rules, projects or assignments may have changed: the memory
    // is read again from the file, and a new basis drops every digest.
    void inputsChanged();

    // The totals of a span of whole past days (the to-bill pass asks for the
    // whole history every minute): kept until a digest in memory changes or a
    // write touches a day, so that asking again costs nothing whatever the
    // history's length. None when not kept for this span.
    std::optional<SpanTotals> keptTotals(double from, double to);
    // Keeps them when nothing changed in memory since `version` was read.
    // `readFrom`, `readTo`: the days their digests came from; a write there drops them.
    void keepTotals(double readFrom, double readTo, double from, double to, std::uint64_t version,
                    const SpanTotals& totals);
    // Moves whenever digests leave the memory (a digest coming in is the day's
    // figures as they are, which totals added up before already hold).
    std::uint64_t version() const { return version_; }

Q_SIGNALS:
    void recomputingChanged();
    // Digests were recomputed unasked (a rule changed, another program wrote):
    // holders of totals ask again.
    void totalsChanged();

private:
    struct InMemory {
        double next = 0;
        DayDigest digest;
    };
    struct Day {
        double day = 0;
        double next = 0;
        bool whole = false;  // inside the span asked for, and over before today
    };
    struct Fresh {
        double day = 0;
        double next = 0;
        DayDigest digest;
        QByteArray body;  // the digest as the file keeps it; made on the worker, or when kept
    };
    struct Pending {
        double from = 0;
        double to = 0;
        std::function<void(const SpanTotals&)> done;
    };
    struct Refresh {
        std::shared_ptr<std::atomic<bool>> cancel;
        std::size_t days = 0;
        bool warm = false;  // it reads the whole history, unasked
    };

    // Whether this workspace's file can keep digests and be read by a worker.
    bool keeps() const { return !path_.isEmpty(); }
    void watchWrites();
    // Moves whenever another connection writes an activity, an assignment or a
    // billing mark, and only then (not when it writes only elsewhere: the
    // search index's fill); any commit of another connection without the
    // watch or the file's count of writes. Throws DatabaseError.
    std::optional<std::int64_t> othersWrites(Database& db) const;
    // Drops what the writes since the last call touched: the days written on
    // this connection, everything when another connection committed.
    void dropTouched();
    void dropAll();
    // Reads the kept digests of the current basis into memory, once.
    void load();
    // Keeps digests in memory and in the file; false when another connection
    // committed meanwhile (nothing is kept then).
    bool keep(std::vector<Fresh> fresh);
    // The projects and categories as they are now, by id.
    struct Values {
        QHash<std::int64_t, const Project*> projects;
        QHash<std::int64_t, const Category*> categories;
    };
    Values values() const;
    // The whole past days of [from, to) without a digest. Throws DatabaseError.
    std::vector<Day> missing(double from, double to);
    // The days that [from, to) touches from the first row on (throws DatabaseError).
    std::vector<Day> days(double from, double to);
    // Queues an answer; answers are given one span a turn of the event loop.
    void answer(Pending pending);
    // Adds up the totals of the first queued span once, for every request of that span.
    void answerNext();
    void answerReady();
    void startRefresh();
    void accept(std::uint64_t generation, std::vector<Fresh> batch);
    // The worker's end, with its last batch.
    void finished(std::uint64_t generation, std::vector<Fresh> last, const std::optional<QString>& error);
    void announce();
    // After every digest was dropped (a new basis, another connection's
    // commit): the whole history is read again at once, unasked, and holders
    // of totals are told when it is done.
    void warmUp();

    Workspace& ws_;
    QString path_;  // the file a worker reads; empty when digests are not kept
    QByteArray basis_;
    QHash<double, InMemory> memory_;
    bool loaded_ = false;
    QString touchedTable_;  // empty when writes are not watched
    Database* watchedDb_ = nullptr;  // the connection holding the triggers, while watched_ lives
    std::weak_ptr<const void> watched_;
    // Where othersWrites() stood when last looked at.
    std::optional<std::int64_t> othersMark_;
    // Moves whenever digests read before can no longer be trusted: a new
    // basis, another connection's commit.
    std::uint64_t generation_ = 0;
    std::optional<std::pair<double, double>> touchedWhileReading_;
    std::optional<Refresh> refresh_;
    std::vector<Pending> pending_;
    std::deque<Pending> answering_;  // ready, waiting for their turn
    bool answerPosted_ = false;
    std::vector<QPointer<QThread>> workers_;
    bool announcing_ = false;
    DigestCounts counts_;
    std::uint64_t version_ = 0;
    struct KeptTotals {
        double from = 0;
        double to = 0;
        double readFrom = 0;  // the days their digests came from
        double readTo = 0;
        std::uint64_t version = 0;
        SpanTotals totals;
    };
    std::optional<KeptTotals> keptTotals_;
    bool used_ = false;  // totals were asked for
    bool warm_ = false;  // the next refresh reads the whole history
};
