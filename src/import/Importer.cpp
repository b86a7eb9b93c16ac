#include "import/Importer.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QUuid>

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

// Every kept entry's project and note in one write, all in one transaction, each
// project's rows under a savepoint of their own. A project whose rows cannot be
// written is rolled back alone and written again the long way, the catalog's
// assignment then each note on its own, which log and report its failure as
// those writes do.
void fileAll(Database& db, Catalog& catalog, const Filings& filings) {
    if (filings.empty())
        return;
    std::vector<Filings::const_iterator> failed;
    bool begun = false;
    try {
        db.execute(QStringLiteral("BEGIN"));
        begun = true;
        for (auto group = filings.begin(); group != filings.end(); ++group) {
            try {
                db.execute(QStringLiteral("SAVEPOINT filing"));
                for (const auto& [id, note] : group->second)
                    catalog.writeFiling(id, group->first, *note);
                db.execute(QStringLiteral("RELEASE filing"));
            } catch (const DatabaseError&) {
                db.execute(QStringLiteral("ROLLBACK TO filing; RELEASE filing"));
                failed.push_back(group);
            }
        }
        db.execute(QStringLiteral("COMMIT"));
    } catch (const DatabaseError&) {
        if (begun) {
            try {
                db.execute(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError&) {
            }
        }
        failed.clear();
        for (auto group = filings.begin(); group != filings.end(); ++group)
            failed.push_back(group);
    }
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
    catalog.publishChange();
}

// Decides, entry by entry in file order, which entries skipping overlaps
// leaves out and why: an earlier entry of the file that is kept, else time
// already stored (any kind but idle). Kept entries never overlap each other, so
// the one that starts last before an entry's end is the only one to look at.
class OverlapRule {
public:
    enum class Verdict { keep, earlier, tracked };
    explicit OverlapRule(ActivityStore& store) : store_(store) {}

    Verdict check(const ImportEntry& e) {
        auto next = kept_.lower_bound(e.end);
        if (next != kept_.begin() && std::prev(next)->second > e.start)
            return Verdict::earlier;
        if (store_.occupied(e.start, e.end))
            return Verdict::tracked;
        kept_.emplace(e.start, e.end);
        return Verdict::keep;
    }

private:
    ActivityStore& store_;
    std::map<double, double> kept_;
};

int lineOf(const ImportPreview& p, const ImportEntry& e) {
    return e.id >= 0 && std::size_t(e.id) < p.lines.size() ? p.lines[std::size_t(e.id)] : int(e.id) + 2;
}

}  // namespace

Overlaps overlaps(const ImportPreview& preview, Workspace& workspace) {
    Overlaps found;
    ActivityStore* store = workspace.store();
    if (!store)
        return found;
    OverlapRule rule(*store);
    try {
        for (const ImportEntry& e : preview.entries) {
            switch (rule.check(e)) {
            case OverlapRule::Verdict::earlier:
                found.earlier.push_back(lineOf(preview, e));
                break;
            case OverlapRule::Verdict::tracked:
                found.tracked.push_back(lineOf(preview, e));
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

std::optional<Result> run(const ImportPreview& preview, const QString& file, bool skipOverlaps, Workspace& workspace) {
    ActivityStore* store = workspace.store();
    if (!store)
        return std::nullopt;
    Database& db = store->db();
    ProjectStore& projects = workspace.projects();
    Result result;
    result.batch = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto projectsBefore = std::int64_t(projects.projects().size());
    const QString appName = ImportSources::appName(preview.source);

    std::vector<std::pair<std::int64_t, const ImportEntry*>> kept;
    try {
        db.execute(QStringLiteral("BEGIN"));
    } catch (const DatabaseError& e) {
        qCCritical(logImport, "Import impossible : %s", qUtf8Printable(e.description()));
        return std::nullopt;
    }
    try {
        const std::optional<std::int64_t> held = store->holdSearchIndex();
        OverlapRule rule(*store);
        for (const ImportEntry& entry : preview.entries) {
            if (skipOverlaps) {
                const OverlapRule::Verdict verdict = rule.check(entry);
                if (verdict != OverlapRule::Verdict::keep) {
                    ++result.skippedOverlaps;
                    (verdict == OverlapRule::Verdict::earlier ? result.overlapEarlier : result.overlapTracked)
                        .push_back(lineOf(preview, entry));
                    continue;
                }
            }
            Activity activity;
            activity.start = entry.start;
            activity.end = entry.end;
            activity.appName = appName;
            activity.kind = Activity::Kind::manual;
            kept.emplace_back(store->insert(activity, result.batch), &entry);
        }
        store->releaseSearchIndex(held);
        result.imported = std::int64_t(kept.size());
        db.run(QStringLiteral("INSERT INTO import_batch (id, source, file, at, count) VALUES (?, ?, ?, ?, ?)"),
               {result.batch, ImportSources::rawValue(preview.source), file, Clock::shared().now(), result.imported});
        db.execute(QStringLiteral("COMMIT"));
    } catch (const DatabaseError& e) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
        }
        qCCritical(logImport, "Import impossible : %s", qUtf8Printable(e.description()));
        return std::nullopt;
    }

    Filings filings;
    Resolver resolver(projects);
    for (const auto& [id, entry] : kept) {
        std::optional<std::int64_t> project;
        if (entry->project)
            project = resolver.projectID(entry->client, *entry->project, entry->billable);
        if (project || entry->note)
            filings[project].emplace_back(id, &entry->note);
    }
    fileAll(db, workspace.catalog(), filings);

    workspace.publishChange();
    qCInfo(logImport, "Import %s : %lld entrées, %lld chevauchements ignorés",
           qUtf8Printable(ImportSources::rawValue(preview.source)), static_cast<long long>(result.imported),
           static_cast<long long>(result.skippedOverlaps));
    result.projectsCreated = std::int64_t(projects.projects().size()) - projectsBefore;
    return result;
}

std::vector<ImportBatch> batches(Database* db) {
    if (!db)
        return {};
    try {
        return db->query(QStringLiteral("SELECT id, source, file, at, count FROM import_batch ORDER BY at DESC, rowid DESC"), {},
                         [](const Row& r) {
                             return ImportBatch{r.text(0, {}), r.text(1, {}), r.text(2, {}), r.real(3), r.int64(4)};
                         });
    } catch (const DatabaseError&) {
        return {};
    }
}

void undo(const QString& batch, Workspace& workspace) {
    ActivityStore* store = workspace.store();
    if (!store)
        return;
    Database& db = store->db();
    bool begun = false;
    try {
        db.execute(QStringLiteral("BEGIN"));
        begun = true;
        db.run(QStringLiteral("DELETE FROM activity WHERE import_batch = ?"), {batch});
        db.run(QStringLiteral("DELETE FROM import_batch WHERE id = ?"), {batch});
        db.execute(QStringLiteral("COMMIT"));
    } catch (const DatabaseError& e) {
        if (begun) {
            try {
                db.execute(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError&) {
            }
        }
        qCCritical(logImport, "Annulation de l'import impossible : %s", qUtf8Printable(e.description()));
        throw;
    }
    workspace.publishChange();
}

QString summary(const Result& result) {
    QStringList pieces;
    pieces << QCoreApplication::translate("ImportView", "%1 entrée(s) importée(s)").arg(result.imported);
    if (!result.overlapEarlier.empty())
        pieces << QCoreApplication::translate("ImportView",
                                              "%1 ignorée(s) car elles chevauchent une entrée précédente du fichier (%2)")
                      .arg(result.overlapEarlier.size())
                      .arg(linesText(result.overlapEarlier));
    if (!result.overlapTracked.empty())
        pieces << QCoreApplication::translate("ImportView", "%1 ignorée(s) car elles chevauchent du temps déjà suivi (%2)")
                      .arg(result.overlapTracked.size())
                      .arg(linesText(result.overlapTracked));
    if (result.projectsCreated >= 1)
        pieces << QCoreApplication::translate("ImportView", "%1 projet(s) créé(s)").arg(result.projectsCreated);
    return pieces.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}
