#include "import/Importer.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/LogCopier.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <map>

namespace Importer {
namespace {

// Finds or creates the clients and projects the entries name. Names are compared
// folded (case and accents ignored); the folded lists are made again only after
// the store changed, and each client and project text is looked up once.
class Resolver {
public:
    explicit Resolver(ProjectStore& store) : store_(store) { refresh(); }

    std::int64_t projectID(const std::optional<QString>& client, const QString& project,
                           std::optional<bool> billable) {
        // The first entry naming a project decides; later ones only find it.
        const QString key = (client ? QStringLiteral("1") + *client : QStringLiteral("0")) + QChar(0x1F) + project;
        const auto known = answers_.constFind(key);
        if (known != answers_.constEnd())
            return *known;
        const std::int64_t id = lookUp(client, project, billable);
        answers_.insert(key, id);
        return id;
    }

private:
    std::int64_t lookUp(const std::optional<QString>& client, const QString& project, std::optional<bool> billable) {
        const std::optional<std::int64_t> owner = client ? clientID(*client) : std::nullopt;
        const QString key = ImportText::fold(project);
        const auto& list = store_.projects();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (projectKeys_[i] == key && (!client || list[i].clientID == owner))
                return list[i].id;
        Project created;
        created.clientID = owner;
        created.name = project;
        created.color = colorName(project);
        created.billable = billable.value_or(true);
        created.rateKind = Project::RateKind::day;
        created.rateCents = 0;
        created.dayHours = 7;
        const std::int64_t id = store_.save(created);
        refresh();
        return id;
    }

    std::optional<std::int64_t> clientID(const QString& name) {
        const QString key = ImportText::fold(name);
        const auto find = [&]() -> std::optional<std::int64_t> {
            const auto& list = store_.clients();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (clientKeys_[i] == key)
                    return list[i].id;
            return std::nullopt;
        };
        if (const auto id = find())
            return id;
        Client client;
        client.name = name;
        client.color = colorName(name);
        store_.save(client);
        refresh();
        return find();
    }

    void refresh() {
        clientKeys_.clear();
        for (const Client& c : store_.clients())
            clientKeys_ << ImportText::fold(c.name);
        projectKeys_.clear();
        for (const Project& p : store_.projects())
            projectKeys_ << ImportText::fold(p.name);
    }

    ProjectStore& store_;
    QStringList clientKeys_;
    QStringList projectKeys_;
    QHash<QString, std::int64_t> answers_;
};

// All notes in one transaction, each under its own savepoint: a note that
// cannot be stored is rolled back alone, as if written on its own, and the
// others do not each pay for a commit.
void writeNotes(Database& db, Catalog& catalog, const std::map<QString, std::vector<std::int64_t>>& byNote) {
    if (byNote.empty())
        return;
    try {
        db.execute(QStringLiteral("BEGIN"));
    } catch (const DatabaseError&) {
        for (const auto& [note, ids] : byNote)
            catalog.setNote(ids, note);
        return;
    }
    for (const auto& [note, ids] : byNote) {
        try {
            db.execute(QStringLiteral("SAVEPOINT note"));
            catalog.writeNote(ids, note);
            db.execute(QStringLiteral("RELEASE note"));
        } catch (const DatabaseError&) {
            try {
                db.execute(QStringLiteral("ROLLBACK TO note; RELEASE note"));
            } catch (const DatabaseError&) {
            }
        }
    }
    try {
        db.execute(QStringLiteral("COMMIT"));
    } catch (const DatabaseError& e) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
        }
        qCCritical(logImport, "Notes impossibles : %s", qUtf8Printable(e.description()));
    }
    catalog.publishChange();
}

// The kept entries' rows, grouped by project (none for a note alone).
using Filings = std::map<std::optional<std::int64_t>, std::vector<std::pair<std::int64_t, const std::optional<QString>*>>>;

// Every kept entry's project and note, inside the caller's transaction, each
// project's rows under a savepoint of their own. Returns the projects whose
// rows could not be written, rolled back alone: fileAgain() writes them.
std::vector<Filings::const_iterator> fileAll(Database& db, Catalog& catalog, const Filings& filings) {
    std::vector<Filings::const_iterator> failed;
    for (auto group = filings.begin(); group != filings.end(); ++group) {
        try {
            db.execute(QStringLiteral("SAVEPOINT filing"));
            catalog.writeFilings(group->second, group->first);
            db.execute(QStringLiteral("RELEASE filing"));
        } catch (const DatabaseError&) {
            db.execute(QStringLiteral("ROLLBACK TO filing; RELEASE filing"));
            failed.push_back(group);
        }
    }
    return failed;
}

// After the transaction, the long way: the catalog's assignment then each note
// on its own, which log and report their failure as those writes do.
void fileAgain(Database& db, Catalog& catalog, const std::vector<Filings::const_iterator>& failed) {
    for (const auto& group : failed) {
        std::map<QString, std::vector<std::int64_t>> byNote;
        std::vector<std::int64_t> ids;
        for (const auto& [id, note] : group->second) {
            ids.push_back(id);
            if (*note)
                byNote[**note].push_back(id);
        }
        if (group->first)
            catalog.assign(ids, group->first, std::nullopt, QStringLiteral("manual"));
        writeNotes(db, catalog, byNote);
    }
}

// Decides, entry by entry in file order, which entries skipping overlaps
// leaves out and why: an earlier entry of the file that is kept, else time
// already stored (any kind but idle). Kept entries never overlap each other, so
// the one that starts last before an entry's end is the only one to look at.
class OverlapRule {
public:
    enum class Verdict { keep, earlier, tracked };
    explicit OverlapRule(ActivityStore& store) : store_(store) {}

    Verdict check(double start, double end) {
        auto next = kept_.lower_bound(end);
        if (next != kept_.begin() && std::prev(next)->second > start)
            return Verdict::earlier;
        if (store_.occupied(start, end))
            return Verdict::tracked;
        kept_.emplace(start, end);
        return Verdict::keep;
    }
    Verdict check(const ImportEntry& e) { return check(e.start, e.end); }

private:
    ActivityStore& store_;
    std::map<double, double> kept_;
};

int lineOf(const std::vector<int>& lines, const ImportEntry& e) {
    return e.id >= 0 && std::size_t(e.id) < lines.size() ? lines[std::size_t(e.id)] : int(e.id) + 2;
}

void rollBack(Database& db) {
    try {
        if (db.inTransaction())
            db.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
    }
}

// The batches being written or removed: local to this file, never synced.
void ensurePending(Database& db) {
    if (!db.readOnly())
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS import_pending (batch TEXT PRIMARY KEY)"));
}

}  // namespace

namespace {

// Each entry's span and file line, in file order.
std::vector<OverlapRead::Span> spansOf(const ImportPreview& preview) {
    std::vector<OverlapRead::Span> spans;
    spans.reserve(preview.entries.size());
    for (const ImportEntry& e : preview.entries)
        spans.push_back({e.start, e.end, lineOf(preview.lines, e)});
    return spans;
}

// Empty when a read fails or `stop` is set: the caller no longer waits.
Overlaps collect(ActivityStore& store, const std::vector<OverlapRead::Span>& spans, const std::atomic<bool>* stop) {
    Overlaps found;
    OverlapRule rule(store);
    try {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (stop && i % 256 == 0 && stop->load())
                return {};
            const OverlapRead::Span& span = spans[i];
            switch (rule.check(span.start, span.end)) {
            case OverlapRule::Verdict::earlier:
                found.earlier.push_back(span.line);
                break;
            case OverlapRule::Verdict::tracked:
                found.tracked.push_back(span.line);
                break;
            case OverlapRule::Verdict::keep:
                break;
            }
        }
    } catch (const DatabaseError&) {
        return {};
    }
    return found;
}

}  // namespace

Overlaps overlaps(const ImportPreview& preview, Workspace& workspace) {
    ActivityStore* store = workspace.store();
    return store ? collect(*store, spansOf(preview), nullptr) : Overlaps{};
}

std::optional<OverlapRead> overlapRead(const ImportPreview& preview, Workspace& workspace) {
    ActivityStore* store = workspace.store();
    if (!store)
        return std::nullopt;
    return OverlapRead{store->db().path(), spansOf(preview)};
}

Overlaps OverlapRead::run(const std::atomic<bool>* stop) const {
    try {
        Database db(path, Database::ReadOnly{});
        db.stopWhen(stop);
        ActivityStore store(db);
        store.refresh();
        return collect(store, spans, stop);
    } catch (const DatabaseError&) {
        return {};
    }
}

QString lineNumbers(const std::vector<int>& lines) {
    constexpr std::size_t shown = 5;
    QStringList numbers;
    for (std::size_t i = 0; i < std::min(lines.size(), shown); ++i)
        numbers << QString::number(lines[i]);
    return numbers.join(QStringLiteral(", ")) + (lines.size() > shown ? QStringLiteral("…") : QString());
}

QString linesText(const std::vector<int>& lines) {
    return lines.size() == 1 ? QCoreApplication::translate("ImportView", "ligne %1").arg(lineNumbers(lines))
                             : QCoreApplication::translate("ImportView", "lignes %1").arg(lineNumbers(lines));
}

QString colorName(const QString& name) {
    static const QStringList names = {QStringLiteral("vospel"), QStringLiteral("lavender"), QStringLiteral("teal"),
                                      QStringLiteral("yellow"), QStringLiteral("green"),    QStringLiteral("peach")};
    quint32 h = 5381;
    for (char32_t scalar : name.toUcs4())
        h = h * 33 + quint32(scalar);
    return names[int(h % 6)];
}

struct Job::State {
    enum class Phase { begin, rows, finish, removeBegin, removeRows, removeEnd };

    State(Workspace& w, QString id) : workspace(w), store(w.store()), batch(std::move(id)) {}
    ~State() {
        restoreSync();
        releaseCheckpoints();
    }

    Workspace& workspace;
    ActivityStore* store;
    QString batch;
    bool importing = false;
    Phase phase = Phase::begin;
    Outcome outcome = Outcome::running;
    bool nothingChanged = true;
    std::optional<DatabaseError> failure;
    std::optional<Result> result;

    // The import.
    std::vector<ImportEntry> entries;
    std::vector<int> lines;
    QString source;
    QString appName;
    QString file;
    bool skipOverlaps = true;
    Result building;
    std::optional<OverlapRule> rule;
    std::optional<Resolver> resolver;
    std::int64_t projectsBefore = 0;
    std::size_t next = 0;
    // The rows' sync identities: random for the batch, then counted.
    QString uidPrefix = QUuid::createUuid().toString(QUuid::Id128).left(20);
    std::uint64_t uids = 0;

    // The removal.
    std::int64_t toRemove = 0;
    std::int64_t removed = 0;

    // Rows per slice, fitted after each slice to its time.
    std::int64_t sliceRows = 250;

    void fit(qint64 elapsedMs) {
        const double scale = double(sliceBudgetMs) / double(std::max<qint64>(elapsedMs, 1));
        sliceRows = std::clamp<std::int64_t>(std::int64_t(double(sliceRows) * std::min(scale, 2.0)), 20, 20000);
    }

    // No commit of the job waits for the disk on the main thread, the last one
    // included (a wait that other programs' writes can stretch well past a
    // slice): the worker's checkpoint that follows the job's end writes it to
    // the disk. The log stays consistent: a power cut before loses the last
    // commits, which leaves the batch pending, removed whole at the next start.
    bool syncHeld = false;
    void relaxSync() {
        if (syncHeld)
            return;
        store->db().holdSync();
        syncHeld = true;
    }
    void restoreSync() {
        if (!syncHeld || !store)
            return;
        store->db().releaseSync();
        syncHeld = false;
    }

    // No automatic checkpoint inside a slice's commit while the job runs: a
    // worker copies the log into the file between slices, on its own
    // connection, and the setting comes back however the job ends.
    bool holdingCheckpoints = false;
    LogCopier aside;
    void holdCheckpoints() {
        if (holdingCheckpoints)
            return;
        store->db().holdCheckpoints();
        holdingCheckpoints = true;
    }
    void releaseCheckpoints() {
        if (!holdingCheckpoints || !store)
            return;
        store->db().releaseCheckpoints();
        holdingCheckpoints = false;
        // What the last slices wrote, before a commit of the recorder would do it.
        checkpointAside();
    }
    void checkpointAside() { aside.request(store->db().path()); }

    // The end of the job, however it ends.
    void end(Outcome how) {
        restoreSync();
        releaseCheckpoints();
        outcome = how;
    }

    void fail(const DatabaseError& e) {
        rollBack(store->db());
        failure = e;
        qCCritical(logImport, "%s : %s", importing ? "Import impossible" : "Annulation de l'import impossible",
                   qUtf8Printable(e.description()));
    }

    Outcome step();
    void begin();
    void rows();
    void finish();
    void removeBegin();
    void removeRows();
    void removeEnd();
};

Job::Job(std::unique_ptr<State> state) : state_(std::move(state)) {}
Job::~Job() = default;

std::unique_ptr<Job> Job::importing(const ImportPreview& preview, const QString& file, bool skipOverlaps,
                                    Workspace& workspace) {
    auto state = std::make_unique<State>(workspace, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    state->importing = true;
    state->entries = preview.entries;
    state->lines = preview.lines;
    state->source = ImportSources::rawValue(preview.source);
    state->appName = ImportSources::appName(preview.source);
    state->file = file;
    state->skipOverlaps = skipOverlaps;
    state->building.batch = state->batch;
    if (!state->store)
        state->outcome = Outcome::failed;
    return std::unique_ptr<Job>(new Job(std::move(state)));
}

std::unique_ptr<Job> Job::undoing(const QString& batch, Workspace& workspace) {
    auto state = std::make_unique<State>(workspace, batch);
    state->phase = State::Phase::removeBegin;
    if (!state->store)
        state->outcome = Outcome::done;
    return std::unique_ptr<Job>(new Job(std::move(state)));
}

Job::Outcome Job::step() { return state_->step(); }
Job::Outcome Job::outcome() const { return state_->outcome; }
std::int64_t Job::done() const { return state_->importing ? std::int64_t(state_->next) : state_->removed; }
std::int64_t Job::total() const {
    return state_->importing ? std::int64_t(state_->entries.size()) : std::max(state_->toRemove, state_->removed);
}
const std::optional<Result>& Job::result() const { return state_->result; }
bool Job::nothingChanged() const { return state_->nothingChanged; }
const QString& Job::error() const {
    static const QString none;
    return state_->failure ? state_->failure->description() : none;
}

Job::Outcome Job::State::step() {
    if (outcome != Outcome::running)
        return outcome;
    // In the order of Phase.
    static constexpr void (State::*const phases[])() = {&State::begin,       &State::rows,       &State::finish,
                                                         &State::removeBegin, &State::removeRows, &State::removeEnd};
    (this->*phases[int(phase)])();
    return outcome;
}

// The batch row comes first, named as pending: should anything fail later, the
// rows written so far are found by their tag and removed.
void Job::State::begin() {
    Database& db = store->db();
    relaxSync();
    holdCheckpoints();
    try {
        db.transaction([&] {
            ensurePending(db);
            db.run(QStringLiteral("INSERT INTO import_pending (batch) VALUES (?)"), {batch});
            db.run(QStringLiteral("INSERT INTO import_batch (id, source, file, at, count) VALUES (?, ?, ?, ?, 0)"),
                   {batch, source, file, Clock::shared().now()});
        });
    } catch (const DatabaseError& e) {
        fail(e);
        end(Outcome::failed);
        return;
    }
    projectsBefore = std::int64_t(workspace.projects().projects().size());
    rule.emplace(*store);
    resolver.emplace(workspace.projects());
    phase = entries.empty() ? Phase::finish : Phase::rows;
}

void Job::State::rows() {
    QElapsedTimer timer;
    timer.start();
    Database& db = store->db();
    // Entries are looked at until the slice has its rows or its time (a new
    // project is a write of its own).
    const std::size_t most = std::min(entries.size(), next + std::size_t(sliceRows));
    std::size_t end = next;
    std::vector<std::pair<const ImportEntry*, std::optional<std::int64_t>>> keep;
    try {
        for (; end < most && (end == next || timer.elapsed() < sliceBudgetMs); ++end) {
            const ImportEntry& entry = entries[end];
            if (skipOverlaps) {
                const OverlapRule::Verdict verdict = rule->check(entry);
                if (verdict != OverlapRule::Verdict::keep) {
                    ++building.skippedOverlaps;
                    (verdict == OverlapRule::Verdict::earlier ? building.overlapEarlier : building.overlapTracked)
                        .push_back(lineOf(lines, entry));
                    continue;
                }
            }
            std::optional<std::int64_t> project;
            if (entry.project)
                project = resolver->projectID(entry.client, *entry.project, entry.billable);
            keep.emplace_back(&entry, project);
        }
    } catch (const DatabaseError& e) {
        fail(e);
        phase = Phase::removeBegin;
        return;
    }
    std::vector<Filings::const_iterator> failed;
    Filings filings;
    try {
        db.transaction([&] {
            const std::optional<std::int64_t> held = store->holdSearchIndex();
            std::vector<Activity> rows;
            std::vector<QString> identities;
            rows.reserve(keep.size());
            identities.reserve(keep.size());
            for (const auto& [entry, project] : keep) {
                Activity activity;
                activity.start = entry->start;
                activity.end = entry->end;
                activity.appName = appName;
                activity.kind = Activity::Kind::manual;
                rows.push_back(std::move(activity));
                identities.push_back(uidPrefix + QStringLiteral("%1").arg(++uids, 12, 16, QLatin1Char('0')));
            }
            const std::vector<std::int64_t> ids = store->insertMany(rows, batch, identities);
            store->releaseSearchIndex(held);
            for (std::size_t i = 0; i < keep.size(); ++i)
                if (keep[i].second || keep[i].first->note)
                    filings[keep[i].second].emplace_back(ids[i], &keep[i].first->note);
            failed = fileAll(db, workspace.catalog(), filings);
        });
    } catch (const DatabaseError& e) {
        fail(e);
        phase = Phase::removeBegin;
        return;
    }
    fileAgain(db, workspace.catalog(), failed);
    building.imported += std::int64_t(keep.size());
    next = end;
    if (next == entries.size())
        phase = Phase::finish;
    fit(timer.elapsed());
    checkpointAside();
}

void Job::State::finish() {
    Database& db = store->db();
    try {
        db.transaction([&] {
            db.run(QStringLiteral("UPDATE import_batch SET count = ? WHERE id = ?"), {building.imported, batch});
            db.run(QStringLiteral("DELETE FROM import_pending WHERE batch = ?"), {batch});
        });
    } catch (const DatabaseError& e) {
        fail(e);
        phase = Phase::removeBegin;
        return;
    }
    building.projectsCreated = std::int64_t(workspace.projects().projects().size()) - projectsBefore;
    result = std::move(building);
    end(Outcome::done);
    workspace.catalog().publishChange();
    workspace.publishChange();
    qCInfo(logImport, "Import %s : %lld entrées, %lld chevauchements ignorés", qUtf8Printable(source),
           static_cast<long long>(result->imported), static_cast<long long>(result->skippedOverlaps));
}

// The batch leaves the list first, named as pending: its rows go next, slice by
// slice, and a removal cut short is taken up again at the next start.
void Job::State::removeBegin() {
    Database& db = store->db();
    holdCheckpoints();
    try {
        db.transaction([&] {
            ensurePending(db);
            db.run(QStringLiteral("INSERT OR IGNORE INTO import_pending (batch) VALUES (?)"), {batch});
            db.run(QStringLiteral("DELETE FROM import_batch WHERE id = ?"), {batch});
        });
        db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM activity WHERE import_batch = ?"), {batch},
                      [&](const Row& r) { toRemove = r.int64(0); });
    } catch (const DatabaseError& e) {
        if (!failure)
            fail(e);
        // An import that failed keeps its pending name: the next start removes it.
        nothingChanged = !importing;
        end(Outcome::failed);
        return;
    }
    relaxSync();
    phase = Phase::removeRows;
}

void Job::State::removeRows() {
    QElapsedTimer timer;
    timer.start();
    Database& db = store->db();
    int changed = 0;
    try {
        db.transaction([&] {
            db.run(QStringLiteral("DELETE FROM activity WHERE id IN "
                                  "(SELECT id FROM activity WHERE import_batch = ? LIMIT ?)"),
                   {batch, sliceRows});
            changed = db.changes();
        });
    } catch (const DatabaseError& e) {
        if (!failure)
            fail(e);
        nothingChanged = false;
        end(Outcome::failed);
        return;
    }
    removed += changed;
    if (changed < sliceRows)
        phase = Phase::removeEnd;
    fit(timer.elapsed());
    checkpointAside();
}

void Job::State::removeEnd() {
    try {
        store->db().run(QStringLiteral("DELETE FROM import_pending WHERE batch = ?"), {batch});
    } catch (const DatabaseError& e) {
        if (!failure)
            fail(e);
    }
    // A failed import leaves nothing behind: it failed all the same.
    end(importing || failure ? Outcome::failed : Outcome::done);
    nothingChanged = importing;
    workspace.catalog().publishChange();
    workspace.publishChange();
}

namespace {

Job::Outcome runAll(Job& job) {
    while (job.step() == Job::Outcome::running) {
    }
    return job.outcome();
}

}

std::optional<Result> run(const ImportPreview& preview, const QString& file, bool skipOverlaps, Workspace& workspace) {
    const auto job = Job::importing(preview, file, skipOverlaps, workspace);
    runAll(*job);
    return job->result();
}

std::vector<ImportBatch> batches(Database* db) {
    if (!db)
        return {};
    try {
        ensurePending(*db);
        return db->query(QStringLiteral("SELECT id, source, file, at, count FROM import_batch "
                                        "WHERE id NOT IN (SELECT batch FROM import_pending) ORDER BY at DESC, rowid DESC"),
                         {}, [](const Row& r) {
                             return ImportBatch{r.text(0, {}), r.text(1, {}), r.text(2, {}), r.real(3), r.int64(4)};
                         });
    } catch (const DatabaseError&) {
        return {};
    }
}

void undo(const QString& batch, Workspace& workspace) {
    const auto job = Job::undoing(batch, workspace);
    if (runAll(*job) == Job::Outcome::failed)
        throw DatabaseError(job->error());
}

std::vector<QString> pending(Database* db) {
    if (!db)
        return {};
    try {
        ensurePending(*db);
        return db->query(QStringLiteral("SELECT batch FROM import_pending ORDER BY rowid"), {},
                         [](const Row& r) { return r.text(0, {}); });
    } catch (const DatabaseError&) {
        return {};
    }
}

void finishInBackground(std::vector<std::unique_ptr<Job>> jobs, QObject* context) {
    if (jobs.empty())
        return;
    auto left = std::make_shared<std::vector<std::unique_ptr<Job>>>(std::move(jobs));
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, left] {
        if (left->front()->step() == Job::Outcome::running)
            return;
        left->erase(left->begin());
        if (left->empty()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(0);
}

void finishPending(Workspace& workspace, QObject* context) {
    const std::vector<QString> left = pending(workspace.store() ? &workspace.store()->db() : nullptr);
    if (left.empty())
        return;
    qCInfo(logImport, "Import interrompu : %zu lot(s) à retirer", left.size());
    std::vector<std::unique_ptr<Job>> jobs;
    for (const QString& batch : left)
        jobs.push_back(Job::undoing(batch, workspace));
    finishInBackground(std::move(jobs), context);
}

QString summary(const Result& result) {
    QStringList pieces;
    // French counts 0 and 1 in the singular; the English table has its own forms.
    const int imported = int(result.imported);
    pieces << (imported <= 1 ? QCoreApplication::translate("ImportView", "%n entrée importée", nullptr, imported)
                             : QCoreApplication::translate("ImportView", "%n entrées importées", nullptr, imported));
    if (const int n = int(result.overlapEarlier.size()); n > 0)
        pieces << (n <= 1 ? QCoreApplication::translate("ImportView", "%n ignorée car elle chevauche une entrée précédente "
                                                                      "du fichier (%1)", nullptr, n)
                          : QCoreApplication::translate("ImportView", "%n ignorées car elles chevauchent une entrée "
                                                                      "précédente du fichier (%1)", nullptr, n))
                      .arg(linesText(result.overlapEarlier));
    if (const int n = int(result.overlapTracked.size()); n > 0)
        pieces << (n <= 1 ? QCoreApplication::translate("ImportView", "%n ignorée car elle chevauche du temps déjà suivi "
                                                                      "(%1)", nullptr, n)
                          : QCoreApplication::translate("ImportView", "%n ignorées car elles chevauchent du temps déjà "
                                                                      "suivi (%1)", nullptr, n))
                      .arg(linesText(result.overlapTracked));
    if (const int n = int(result.projectsCreated); n >= 1)
        pieces << (n <= 1 ? QCoreApplication::translate("ImportView", "%n projet créé", nullptr, n)
                          : QCoreApplication::translate("ImportView", "%n projets créés", nullptr, n));
    return pieces.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}
