#pragma once
#include "classification/Rule.h"
#include "classification/RuleScorer.h"
#include "storage/Activity.h"
#include "storage/Category.h"
#include "storage/Classified.h"
#include "storage/Project.h"
#include "storage/SQLValue.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;

// The user's classification vocabulary (categories and rules), the matching that
// turns activities into classified items, and the writers of assignments and notes.
// Lives on the main thread; every change is published with `changed()`.
class Catalog : public QObject {
    Q_OBJECT
public:
    // One default category: the key is its French name and its translation key.
    struct DefaultCategory {
        QString key;
        QString color;
        QString symbol;
        bool isDistraction = false;
    };
    // One default rule: an application or a site sent to a default category.
    struct DefaultRule {
        Rule::Field field;
        QString pattern;
        QString categoryKey;
    };
    static const std::vector<DefaultCategory>& defaultCategories();
    static const std::vector<DefaultRule>& defaultRules();
    // The default rules' sites used by the self-checks and the demonstration data.
    static QString codeHostingDomain();  // a code-hosting site ("Code")
    static QString videoDomain();        // a video site ("Divertissement")
    static QString designToolDomain();   // an online design tool ("Design")

    // One assignment row as classification reads it.
    struct Override {
        std::optional<std::int64_t> project;
        std::optional<std::int64_t> category;
        QString source = QStringLiteral("manual");
        std::optional<QString> note;
    };

    // With a database: seeds an empty catalog (a seeding error is dropped), then loads it.
    explicit Catalog(Database* db, QObject* parent = nullptr);
    // A copy of a catalog's lists that reads assignments through another
    // connection (a worker thread's): it never seeds, loads or writes.
    Catalog(Database* reader, std::vector<Category> categories, std::vector<Rule> rules);

    const std::vector<Category>& categories() const { return categories_; }
    const std::vector<Rule>& rules() const { return rules_; }
    // Replaces the lists in memory (catalogs without database, demonstration data).
    void setCategories(std::vector<Category> categories);
    void setRules(std::vector<Rule> rules);
    Database* database() const { return db_; }

    void reload();
    // Each writes one statement, then reloads. None on success, else the reason
    // for the user (no database is a failure too); the failure is also logged.
    std::optional<QString> save(const Rule& rule);
    std::optional<QString> save(const Category& category);
    std::optional<QString> remove(const Rule& rule);
    std::optional<QString> remove(const Category& category);

    std::optional<Category> category(std::optional<std::int64_t> id) const;
    // The browsing category (the default key "Navigation"), whatever its language.
    std::optional<Category> navigation() const;
    static QString defaultKey(const QString& name);
    // The translated name a default category is stored under.
    static QString translatedName(const QString& key);
    // The name every view shows for a category stored as `name`: a default
    // category still under its French or English name shows in the interface
    // language; any other name (one the user gave) shows as stored.
    static QString displayName(const QString& name);
    // The same for a category of the catalog: one whose name is its own (renamed
    // by the user, even to the other language's default name) shows as stored.
    static QString displayName(const Category& category);
    // The default key of a default category's French or English name; none for any other name.
    static std::optional<QString> anyLanguageKey(const QString& name);

    // Writes the default catalog into an empty category table. Throws DatabaseError.
    static void seedIfNeeded(Database& db);

    // One classified item per activity, in the same order. A failed read of the
    // assignments is logged and the items keep the rules' classification; callers
    // that must not show such items use classifyOrThrow().
    std::vector<Classified> classify(const std::vector<Activity>& activities,
                                     const std::vector<Project>& projects) const;
    // The same; a failed read of the assignments throws DatabaseError. A scorer
    // made by scorer() and given to every call of a long read scores each set
    // of texts once for all of them.
    std::vector<Classified> classifyOrThrow(const std::vector<Activity>& activities,
                                            const std::vector<Project>& projects,
                                            RuleScorer* scorer = nullptr) const;
    // A scorer over this catalog's lists, valid while they are unchanged.
    RuleScorer scorer() const;
    std::optional<Category> ruleCategory(const Activity& activity) const;
    // Assignment rows of the ids' range; throws DatabaseError.
    QHash<std::int64_t, Override> loadOverrides(const std::vector<std::int64_t>& ids) const;

    // Upserts one assignment row per id, keeping notes. No transaction of its own;
    // throws DatabaseError on the first failure.
    void writeAssignments(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> project,
                          std::optional<std::int64_t> category, const QString& source);
    // writeAssignments in one transaction; logs a failure; always publishes a change.
    bool assign(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> project,
                std::optional<std::int64_t> category, const QString& source);
    // The same for any number of ids without holding the main thread: written a
    // slice at a time from the event loop, each slice its own transaction of at
    // most `sliceIds` ids and about `sliceBudgetMs`; assignments made at once
    // take turns, one slice each, the event loop turning between any two. An
    // activity deleted meanwhile is passed over and a project or category deleted meanwhile is written as
    // none, as their deletion would have left a row written before; an activity
    // changed meanwhile keeps the last write. After the last slice, or the one
    // that failed (logged, rolled back whole), one change is published and `done`
    // is called once. A quit midway keeps the slices already written. Meanwhile
    // the connection's checkpoints run on a worker and only the last slice's
    // commit waits for the disk (Database::holdCheckpoints, holdSync).
    struct Sliced {
        std::size_t written = 0;  // ids handled, in their order (those of deleted activities too)
        std::size_t total = 0;
        int slices = 0;           // slices committed
        std::optional<QString> error;
    };
    static constexpr std::size_t sliceIds = 2048;
    static constexpr int sliceBudgetMs = 20;
    void assignInSlices(std::vector<std::int64_t> ids, std::optional<std::int64_t> project,
                        std::optional<std::int64_t> category, const QString& source,
                        std::function<void(const Sliced&)> done);
    // Sets (or, with a blank note, removes) the note of each activity: trimmed, cut
    // to 300 characters. No transaction of its own; throws DatabaseError.
    void writeNote(const std::vector<std::int64_t>& ids, const std::optional<QString>& note);
    // The project and the note of an activity in one write, as writeAssignments
    // (source "manual") and writeNote would leave them; without a project, the
    // note alone. Made for many new activities at once (an import). No
    // transaction of its own; throws DatabaseError.
    void writeFiling(std::int64_t id, std::optional<std::int64_t> project, const std::optional<QString>& note);
    // writeFiling for many activities of one project (or none), a few dozen to a
    // statement. No transaction of its own; throws DatabaseError.
    void writeFilings(const std::vector<std::pair<std::int64_t, const std::optional<QString>*>>& rows,
                      std::optional<std::int64_t> project);
    // writeNote in one transaction; logs a failure; publishes a change. True when stored.
    bool setNote(const std::vector<std::int64_t>& ids, const std::optional<QString>& note);
    // Returns each activity to the rules, keeping its note, in one transaction; logs
    // a failure; publishes a change. True when stored.
    bool clearAssignments(const std::vector<std::int64_t>& ids);
    // Gives a newly recorded activity the project being worked on, or takes an
    // "active" assignment away again.
    void applyActiveProject(std::optional<std::int64_t> activeProject, const std::optional<QString>& note,
                            const Activity& activity, const std::vector<Project>& projects);

    // Sends the change publication (the workspace empties its day cache on it).
    void publishChange() { Q_EMIT changed(); }

    // The last failed assignment, note or return to the rules, for the main
    // window's alert; callers that write rules with nowhere else to show a
    // failure set it too.
    const std::optional<QString>& writeError() const { return writeError_; }
    // With the error of an assignment applied in slices, when slices before the
    // failing one stayed written: how many of its activities, of how many.
    struct Kept {
        std::size_t written = 0;
        std::size_t total = 0;
        bool operator==(const Kept&) const = default;
    };
    const std::optional<Kept>& writeErrorKept() const { return writeErrorKept_; }
    void setWriteError(const std::optional<QString>& text, std::optional<Kept> kept = std::nullopt);

Q_SIGNALS:
    void changed();
    void writeErrorChanged();

private:
    struct Slices;
    // One slice of the assignment first in line, which then goes to the back
    // of the line when it has more: assignments made at once take turns, and
    // the event loop turns between any two slices.
    void writeNextSlice();
    // True when the assignment has more to write.
    bool writeSlice(const std::shared_ptr<Slices>& slices);
    std::deque<std::shared_ptr<Slices>> slicing_;
    bool sliceDue_ = false;
    std::optional<QString> write(const QString& sql, const std::vector<SQLValue>& values);
    std::vector<Classified> classifyWith(const std::vector<Activity>& activities,
                                         const std::vector<Project>& projects,
                                         const QHash<std::int64_t, Override>& overrides, RuleScorer* scorer) const;

    Database* db_ = nullptr;
    std::vector<Category> categories_;
    std::vector<Rule> rules_;
    std::optional<QString> writeError_;
    std::optional<Kept> writeErrorKept_;
};
