#include "classification/Catalog.h"

#include "classification/FreeElsewhere.h"

#include "platform/Log.h"
#include "storage/Database.h"
#include "storage/IdRuns.h"
#include "storage/L10n.h"
#include "storage/LogCopier.h"
#include "storage/SyncSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <atomic>

namespace {

const QString assignmentUpsert = QStringLiteral(
    "INSERT INTO assignment (activity_id, project_id, category_id, source) VALUES (?, ?, ?, ?)\n"
    "ON CONFLICT(activity_id) DO UPDATE SET project_id = excluded.project_id,\n"
    "category_id = excluded.category_id, source = excluded.source, note = assignment.note");

std::optional<int> decimal(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The first `limit` user-perceived characters.
QString firstCharacters(const QString& text, int limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        position = next;
        ++count;
    }
    return text.left(position);
}

Rule decodeRule(const Row& r) {
    Rule rule;
    rule.id = r.int64(0);
    rule.field = Rule::fieldFromRaw(r.text(1, QString())).value_or(Rule::Field::app);
    rule.pattern = r.text(2, QString());
    rule.categoryID = r.optionalInt64(3);
    rule.projectID = r.optionalInt64(4);
    if (const auto op = r.text(5))
        rule.op = Rule::operatorFromRaw(*op);
    if (const auto conditions = r.text(6))
        rule.conditions = Rule::decodeConditions(conditions->toUtf8()).value_or(std::vector<Rule::Condition>{});
    if (const auto hours = r.text(7)) {
        std::vector<int> minutes;
        for (const QString& piece : hours->split(QLatin1Char('-'), Qt::SkipEmptyParts))
            if (const auto v = decimal(piece))
                minutes.push_back(*v);
        if (minutes.size() == 2) {
            rule.startMinute = minutes[0];
            rule.endMinute = minutes[1];
        }
    }
    for (const QString& piece : r.text(8, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const auto v = decimal(piece))
            rule.weekdays.insert(*v);
    return rule;
}

}  // namespace

Catalog::Catalog(Database* db, QObject* parent) : QObject(parent), db_(db) {
    if (!db_)
        return;
    try {
        seedIfNeeded(*db_);
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Catalogue par défaut non écrit : %s", qUtf8Printable(e.description()));
    }
    reload();
}

Catalog::Catalog(Database* reader, std::vector<Category> categories, std::vector<Rule> rules)
    : db_(reader), categories_(std::move(categories)), rules_(std::move(rules)) {}

void Catalog::setCategories(std::vector<Category> categories) {
    categories_ = std::move(categories);
    Q_EMIT changed();
}

void Catalog::setRules(std::vector<Rule> rules) {
    rules_ = std::move(rules);
    Q_EMIT changed();
}

void Catalog::reload() {
    if (!db_)
        return;
    std::vector<Category> categories;
    try {
        // A row keeps the identity of the name it was created under (its natural
        // uid, from schema step 9 on) and a rename never changes it: a name other
        // than that one is the user's, even the other language's default name.
        const QString renamed = db_->userVersion() >= 9
                                    ? QStringLiteral("uid IS NOT NULL AND uid != 'category:' || lower(name)")
                                    : QStringLiteral("0");
        categories = db_->query(
            QStringLiteral("SELECT id, name, color, symbol, is_distraction, %1 FROM category ORDER BY id").arg(renamed),
            {}, [](const Row& r) {
                Category c{r.int64(0), r.text(1, QString()), r.text(2, QStringLiteral("lavender")),
                           r.text(3, QStringLiteral("circle")), r.int64(4) != 0};
                c.ownName = r.int64(5) != 0;
                return c;
            });
    } catch (const DatabaseError&) {
        categories.clear();
    }
    // One category per default: a later one under the same default name is the user's.
    QSet<QString> defaults;
    for (Category& c : categories) {
        const std::optional<QString> key = anyLanguageKey(c.name);
        if (!key || c.ownName)
            continue;
        if (defaults.contains(*key))
            c.ownName = true;
        else
            defaults.insert(*key);
    }
    setCategories(std::move(categories));

    std::vector<Rule> rules;
    try {
        rules = db_->query(QStringLiteral("SELECT id, field, pattern, category_id, project_id, operator, "
                                          "conditions, hours, weekdays FROM rule ORDER BY id"),
                           {}, decodeRule);
    } catch (const DatabaseError&) {
        rules.clear();
    }
    setRules(std::move(rules));
}

void Catalog::setWriteError(const std::optional<QString>& text, std::optional<Kept> kept) {
    if (!text)
        kept.reset();
    if (writeError_ == text && writeErrorKept_ == kept)
        return;
    writeError_ = text;
    writeErrorKept_ = kept;
    Q_EMIT writeErrorChanged();
}

std::optional<QString> Catalog::write(const QString& sql, const std::vector<SQLValue>& values) {
    if (!db_)
        return tr("Base de données indisponible.");
    std::optional<QString> error;
    try {
        db_->run(sql, values);
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Écriture impossible : %s", qUtf8Printable(e.description()));
        error = e.description();
    }
    reload();
    return error;
}

std::optional<QString> Catalog::save(const Rule& rule) {
    const Rule n = rule.normalized();
    SQLValue conditions;
    if (!n.conditions.empty())
        conditions = Rule::encodeConditions(n.conditions);
    SQLValue hours;
    if (n.startMinute && n.endMinute)
        hours = QStringLiteral("%1-%2").arg(*n.startMinute).arg(*n.endMinute);
    SQLValue weekdays;
    if (!n.weekdays.empty()) {
        QStringList days;
        for (int d : n.weekdays)  // std::set keeps them ascending
            days.append(QString::number(d));
        weekdays = days.join(QLatin1Char(','));
    }
    std::vector<SQLValue> values = {Rule::rawValue(n.field),
                                    n.pattern,
                                    SQLValue::optional(n.categoryID),
                                    SQLValue::optional(n.projectID),
                                    n.op ? SQLValue(Rule::rawValue(*n.op)) : SQLValue(),
                                    conditions,
                                    hours,
                                    weekdays};
    if (n.id == 0)
        return write(QStringLiteral("INSERT INTO rule (field, pattern, category_id, project_id, operator, conditions, "
                                    "hours, weekdays)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
    values.push_back(n.id);
    return write(QStringLiteral("UPDATE rule SET field = ?, pattern = ?, category_id = ?, project_id = ?, operator = ?, "
                                "conditions = ?, hours = ?, weekdays = ? WHERE id = ?"),
                 values);
}

std::optional<QString> Catalog::save(const Category& category) {
    std::vector<SQLValue> values = {category.name, category.color, category.symbol,
                                    std::int64_t(category.isDistraction ? 1 : 0)};
    if (category.id == 0)
        return write(QStringLiteral("INSERT INTO category (name, color, symbol, is_distraction) VALUES (?, ?, ?, ?)"),
                     values);
    values.push_back(category.id);
    return write(QStringLiteral("UPDATE category SET name = ?, color = ?, symbol = ?, is_distraction = ? WHERE id = ?"),
                 values);
}

std::optional<QString> Catalog::remove(const Rule& rule) {
    return write(QStringLiteral("DELETE FROM rule WHERE id = ?"), {rule.id});
}

std::optional<QString> Catalog::remove(const Category& category) {
    return write(QStringLiteral("DELETE FROM category WHERE id = ?"), {category.id});
}

std::optional<Category> Catalog::category(std::optional<std::int64_t> id) const {
    if (!id)
        return std::nullopt;
    for (const Category& c : categories_)
        if (c.id == *id)
            return c;
    return std::nullopt;
}

std::optional<Category> Catalog::navigation() const {
    for (const Category& c : categories_)
        if (defaultKey(c.name) == QLatin1String("Navigation"))
            return c;
    return std::nullopt;
}

QString Catalog::translatedName(const QString& key) {
    return QCoreApplication::translate("Categories", key.toUtf8().constData());
}

QString Catalog::defaultKey(const QString& name) {
    for (const DefaultCategory& c : defaultCategories())
        if (name == c.key || name == translatedName(c.key))
            return c.key;
    return name;
}

std::optional<QString> Catalog::anyLanguageKey(const QString& name) {
    // Both languages' default names, whichever the catalog was seeded in.
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> k;
        for (const DefaultCategory& c : defaultCategories()) {
            k.insert(L10n::englishText("Categories", c.key), c.key);
            k.insert(c.key, c.key);
        }
        return k;
    }();
    const auto found = keys.constFind(name);
    return found == keys.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QString Catalog::displayName(const QString& name) {
    const std::optional<QString> key = anyLanguageKey(name);
    return key ? translatedName(*key) : name;
}

QString Catalog::displayName(const Category& category) {
    return category.ownName ? category.name : displayName(category.name);
}

void Catalog::seedIfNeeded(Database& db) {
    std::int64_t count = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM category"), {}, [&](const Row& r) { count = r.int64(0); });
    if (count != 0)
        return;
    db.transaction([&] {
        db.run(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('applying', '1')"));
        // The default catalog is never queued for the user's other machines.
        const auto clearFlag = [&] {
            try {
                db.run(QStringLiteral("DELETE FROM sync_meta WHERE key = 'applying'"));
            } catch (const DatabaseError&) {
            }
        };
        try {
            QHash<QString, std::int64_t> ids;
            for (const DefaultCategory& c : defaultCategories())
                ids.insert(c.key, db.run(QStringLiteral("INSERT INTO category (name, color, symbol, is_distraction, "
                                                        "modified) VALUES (?, ?, ?, ?, 0)"),
                                         {translatedName(c.key), c.color, c.symbol,
                                          std::int64_t(c.isDistraction ? 1 : 0)}));
            for (const DefaultRule& r : defaultRules()) {
                const auto it = ids.constFind(r.categoryKey);
                db.run(QStringLiteral("INSERT INTO rule (field, pattern, category_id, modified) VALUES (?, ?, ?, 0)"),
                       {Rule::rawValue(r.field), r.pattern, it == ids.constEnd() ? SQLValue() : SQLValue(*it)});
            }
        } catch (...) {
            clearFlag();
            throw;
        }
        clearFlag();
    });
}

QHash<std::int64_t, Catalog::Override> Catalog::loadOverrides(const std::vector<std::int64_t>& ids) const {
    QHash<std::int64_t, Override> map;
    if (!db_ || ids.empty())
        return map;
    for (const auto& [lo, hi] : idRuns(ids))
        db_->forEachRow(QStringLiteral("SELECT activity_id, project_id, category_id, source, note FROM assignment "
                                       "WHERE activity_id BETWEEN ? AND ?"),
                        {lo, hi}, [&](const Row& r) {
                            map.insert(r.int64(0), Override{r.optionalInt64(1), r.optionalInt64(2),
                                                            r.text(3, QStringLiteral("manual")), r.text(4)});
                        });
    return map;
}

std::optional<Category> Catalog::ruleCategory(const Activity& activity) const {
    RuleScorer scorer(categories_, rules_);
    const Category* found = scorer.verdict(activity).category;
    return found ? std::optional<Category>(*found) : std::nullopt;
}

RuleScorer Catalog::scorer() const { return RuleScorer(categories_, rules_); }

std::vector<Classified> Catalog::classifyWith(const std::vector<Activity>& activities,
                                              const std::vector<Project>& projects,
                                              const QHash<std::int64_t, Override>& overrides,
                                              RuleScorer* shared) const {
    QHash<std::int64_t, const Project*> byID;
    byID.reserve(qsizetype(projects.size()));
    for (const Project& p : projects)
        byID.insert(p.id, &p);
    const auto project = [&](std::optional<std::int64_t> id) -> std::optional<Project> {
        if (!id)
            return std::nullopt;
        const Project* p = byID.value(*id, nullptr);
        return p ? std::optional<Project>(*p) : std::nullopt;
    };
    const auto value = [](const Category* c) { return c ? std::optional<Category>(*c) : std::nullopt; };

    std::optional<RuleScorer> local;
    if (!shared)
        local.emplace(categories_, rules_);
    RuleScorer& scorer = shared ? *shared : *local;

    std::vector<Classified> out;
    out.reserve(activities.size());
    for (const Activity& a : activities) {
        Classified item;
        item.activity = a;
        if (a.kind == Activity::Kind::idle) {
            out.push_back(std::move(item));
            continue;
        }
        const RuleScorer::Verdict verdict = scorer.verdict(a);
        const std::optional<Project> ruleProject =
            verdict.projectRule ? project(verdict.projectRule->projectID) : std::nullopt;

        const auto row = overrides.constFind(a.id);
        if (row == overrides.constEnd()) {
            item.category = value(verdict.category);
            item.project = ruleProject;
        } else {
            if (row->source == QLatin1String("manual") || row->source == QLatin1String("active")) {
                item.project = project(row->project);
                item.manual = row->source == QLatin1String("manual");
            } else {
                item.project = ruleProject;
            }
            const auto named = category(row->category);
            item.category = named ? named : value(verdict.category);
            item.note = row->note;
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<Classified> Catalog::classifyOrThrow(const std::vector<Activity>& activities,
                                                 const std::vector<Project>& projects, RuleScorer* scorer) const {
    if (activities.empty())
        return {};
    std::vector<std::int64_t> ids;
    ids.reserve(activities.size());
    for (const Activity& a : activities)
        ids.push_back(a.id);
    return classifyWith(activities, projects, loadOverrides(ids), scorer);
}

std::vector<Classified> Catalog::classify(const std::vector<Activity>& activities,
                                          const std::vector<Project>& projects) const {
    try {
        return classifyOrThrow(activities, projects);
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Lecture des affectations impossible : %s", qUtf8Printable(e.description()));
        return classifyWith(activities, projects, {}, nullptr);
    }
}

void Catalog::writeAssignments(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> project,
                               std::optional<std::int64_t> category, const QString& source) {
    if (!db_)
        return;
    for (std::int64_t id : ids)
        db_->run(assignmentUpsert, {id, SQLValue::optional(project), SQLValue::optional(category), source});
}

bool Catalog::assign(const std::vector<std::int64_t>& ids, std::optional<std::int64_t> project,
                     std::optional<std::int64_t> category, const QString& source) {
    if (!db_)
        return false;
    bool ok = true;
    try {
        db_->transaction([&] { writeAssignments(ids, project, category, source); });
    } catch (const DatabaseError& e) {
        ok = false;
        qCCritical(logCatalog, "Affectation impossible : %s", qUtf8Printable(e.description()));
        setWriteError(e.description());
    }
    publishChange();
    return ok;
}

struct Catalog::Slices {
    std::vector<std::int64_t> ids;
    SQLValue project;
    SQLValue category;
    QString source;
    std::function<void(const Sliced&)> done;
    Sliced state;

    // The connection's checkpoints are held back from the first slice to the
    // last (or until the catalog goes) and run on a worker after each slice;
    // its commits wait for the disk again from the slice that may be the last.
    Database* held = nullptr;
    std::weak_ptr<const void> heldLifetime;
    bool syncHeld = false;
    LogCopier copier;
    void hold(Database& db) {
        if (held || !db.onDisk())
            return;
        db.holdCheckpoints();
        db.holdSync();
        held = &db;
        heldLifetime = db.lifetime();
        syncHeld = true;
    }
    void releaseSync() {
        if (held && syncHeld && !heldLifetime.expired())
            held->releaseSync();
        syncHeld = false;
    }
    void checkpoint() {
        if (held)
            copier.request(held->path());
    }
    void release() {
        releaseSync();
        if (held && !heldLifetime.expired()) {
            held->releaseCheckpoints();
            // What the log still holds goes to the file there too, not in the next write here.
            checkpoint();
        }
        held = nullptr;
    }
    ~Slices() { release(); }
};

void Catalog::assignInSlices(std::vector<std::int64_t> ids, std::optional<std::int64_t> project,
                             std::optional<std::int64_t> category, const QString& source,
                             std::function<void(const Sliced&)> done) {
    auto slices = std::make_shared<Slices>();
    slices->state.total = ids.size();
    slices->ids = std::move(ids);
    slices->project = SQLValue::optional(project);
    slices->category = SQLValue::optional(category);
    slices->source = source;
    slices->done = std::move(done);
    slicing_.push_back(std::move(slices));
    if (!sliceDue_) {
        sliceDue_ = true;
        // Gone with the catalog: a quit stops between two slices. A timer
        // even for the first: the step that asked (a worker's answer) and the
        // first slice are then two turns of the loop, not one.
        QTimer::singleShot(1, this, [this] { writeNextSlice(); });
    }
}

void Catalog::writeNextSlice() {
    sliceDue_ = false;
    if (slicing_.empty())
        return;
    std::shared_ptr<Slices> slices = std::move(slicing_.front());
    slicing_.pop_front();
    if (writeSlice(slices))
        slicing_.push_back(std::move(slices));
    if (slicing_.empty() || sliceDue_)
        return;
    sliceDue_ = true;
    // A timer, not a queued call (what a zero delay becomes): the loop's
    // own timers come between two slices, not only its sockets and events.
    QTimer::singleShot(1, this, [this] { writeNextSlice(); });
}

bool Catalog::writeSlice(const std::shared_ptr<Slices>& slices) {
    Sliced& state = slices->state;
    const auto finish = [&] {
        slices->release();
        // A whole history's ids are megabytes.
        freeElsewhere(std::move(slices->ids));
        publishChange();
        slices->done(state);
    };
    if (!db_) {
        // As assign(): nothing written, nothing published.
        state.error = tr("Base de données indisponible.");
        slices->done(state);
        return false;
    }
    // The rows exist when written: the ids were read a while ago, and the
    // activities, the project or the category may have gone since.
    static const QString head = QStringLiteral(
        "INSERT INTO assignment (activity_id, project_id, category_id, source)\n"
        "SELECT id, (SELECT id FROM project WHERE id = ?), (SELECT id FROM category WHERE id = ?), ?\n"
        "FROM activity WHERE id IN (");
    static const QString tail = QStringLiteral(
        ")\nON CONFLICT(activity_id) DO UPDATE SET project_id = excluded.project_id,\n"
        "category_id = excluded.category_id, source = excluded.source, note = assignment.note");
    slices->hold(*db_);
    constexpr std::size_t chunk = 256;
    QElapsedTimer timer;
    timer.start();
    const std::size_t first = state.written;
    const std::size_t last = std::min(slices->ids.size(), first + sliceIds);
    if (last == slices->ids.size())
        slices->releaseSync();
    std::size_t at = first;
    try {
        db_->transaction([&] {
            for (; at < last && (at == first || timer.elapsed() < sliceBudgetMs); at += std::min(chunk, last - at)) {
                Database::inRuns(std::min(chunk, last - at), [&](std::size_t from, std::size_t count) {
                    std::vector<SQLValue> params{slices->project, slices->category, slices->source};
                    params.reserve(3 + count);
                    for (std::size_t i = at + from; i < at + from + count; ++i)
                        params.emplace_back(slices->ids[i]);
                    QString marks = QStringLiteral("?");
                    marks += QStringLiteral(",?").repeated(qsizetype(count) - 1);
                    db_->run(head + marks + tail, params);
                });
            }
        });
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Affectation impossible : %s", qUtf8Printable(e.description()));
        // The slices before this one stay written: the alert says so, as the endpoint's answer does.
        setWriteError(e.description(), state.written > 0 ? std::optional(Kept{state.written, state.total})
                                                          : std::nullopt);
        state.error = e.description();
        finish();
        return false;
    }
    state.written = at;
    ++state.slices;
    if (state.written < slices->ids.size()) {
        slices->checkpoint();
        return true;
    }
    finish();
    return false;
}

namespace {
// A note as stored: trimmed, cut to 300 characters; NULL when blank.
SQLValue storedNote(const std::optional<QString>& note) {
    if (note) {
        const QString trimmed = note->trimmed();
        if (!trimmed.isEmpty())
            return firstCharacters(trimmed, 300);
    }
    return {};
}
}

void Catalog::writeFiling(std::int64_t id, std::optional<std::int64_t> project, const std::optional<QString>& note) {
    if (!db_)
        return;
    // A new row carries its sync stamp from the start, so it is written once.
    static const auto stamped = [](const char* insert, const char* conflict) {
        const auto assignment = SyncEntity::named(QStringLiteral("assignment"));
        return QString::fromLatin1(insert) + QStringLiteral(", ") + SyncSchema::stampColumns(*assignment) +
               QStringLiteral(") VALUES (?, ?, ?, ?, ") + SyncSchema::stampValues(*assignment) +
               QStringLiteral(")\nON CONFLICT(activity_id) DO UPDATE SET ") + QString::fromLatin1(conflict);
    };
    static const QString withProject =
        stamped("INSERT INTO assignment (activity_id, project_id, source, note",
                "project_id = excluded.project_id, category_id = NULL, source = 'manual', "
                "note = COALESCE(excluded.note, assignment.note)");
    static const QString noteOnly = stamped("INSERT INTO assignment (activity_id, project_id, source, note",
                                            "note = excluded.note");
    if (project)
        db_->run(withProject, {id, *project, QStringLiteral("manual"), storedNote(note)});
    else
        db_->run(noteOnly, {id, SQLValue(), QStringLiteral("note"), storedNote(note)});
}

void Catalog::writeFilings(const std::vector<std::pair<std::int64_t, const std::optional<QString>*>>& rows,
                           std::optional<std::int64_t> project) {
    if (!db_)
        return;
    const auto assignment = SyncEntity::named(QStringLiteral("assignment"));
    static const QString head = QStringLiteral("INSERT INTO assignment (activity_id, project_id, source, note, ") +
                                SyncSchema::stampColumns(*assignment) + QStringLiteral(") VALUES ");
    static const QString row = QStringLiteral("(?, ?, ?, ?, ") + SyncSchema::stampValues(*assignment) + QStringLiteral(")");
    static const QString withProject =
        QStringLiteral("\nON CONFLICT(activity_id) DO UPDATE SET project_id = excluded.project_id, category_id = NULL, "
                       "source = 'manual', note = COALESCE(excluded.note, assignment.note)");
    static const QString noteOnly = QStringLiteral("\nON CONFLICT(activity_id) DO UPDATE SET note = excluded.note");
    const SQLValue projectValue = project ? SQLValue(*project) : SQLValue();
    const QString source = project ? QStringLiteral("manual") : QStringLiteral("note");
    Database::inRuns(rows.size(), [&](std::size_t at, std::size_t count) {
        QStringList values;
        std::vector<SQLValue> params;
        params.reserve(count * 4);
        for (std::size_t i = at; i < at + count; ++i) {
            values << row;
            params.insert(params.end(), {SQLValue(rows[i].first), projectValue, SQLValue(source), storedNote(*rows[i].second)});
        }
        db_->run(head + values.join(QLatin1Char(',')) + (project ? withProject : noteOnly), params);
    });
}

void Catalog::writeNote(const std::vector<std::int64_t>& ids, const std::optional<QString>& note) {
    if (!db_)
        return;
    const SQLValue text = storedNote(note);
    for (std::int64_t id : ids)
        db_->run(QStringLiteral("INSERT INTO assignment (activity_id, source, note) VALUES (?, 'note', ?)\n"
                                "ON CONFLICT(activity_id) DO UPDATE SET note = excluded.note"),
                 {id, text});
}

bool Catalog::setNote(const std::vector<std::int64_t>& ids, const std::optional<QString>& note) {
    if (!db_)
        return false;
    bool ok = true;
    try {
        db_->transaction([&] { writeNote(ids, note); });
    } catch (const DatabaseError& e) {
        ok = false;
        qCCritical(logCatalog, "Note impossible : %s", qUtf8Printable(e.description()));
        setWriteError(e.description());
    }
    publishChange();
    return ok;
}

bool Catalog::clearAssignments(const std::vector<std::int64_t>& ids) {
    if (!db_)
        return false;
    bool ok = true;
    try {
        db_->transaction([&] {
            for (std::int64_t id : ids) {
                db_->run(QStringLiteral("UPDATE assignment SET project_id = NULL, category_id = NULL, source = 'note' "
                                        "WHERE activity_id = ? AND note IS NOT NULL"),
                         {id});
                db_->run(QStringLiteral("DELETE FROM assignment WHERE activity_id = ? AND note IS NULL"), {id});
            }
        });
    } catch (const DatabaseError& e) {
        ok = false;
        qCCritical(logCatalog, "Retour aux règles impossible : %s", qUtf8Printable(e.description()));
        setWriteError(e.description());
    }
    publishChange();
    return ok;
}

void Catalog::applyActiveProject(std::optional<std::int64_t> activeProject, const std::optional<QString>& note,
                                 const Activity& activity, const std::vector<Project>& projects) {
    if (!db_ || activity.id == 0 ||
        (activity.kind != Activity::Kind::app && activity.kind != Activity::Kind::privateTime))
        return;
    std::optional<QString> existing;
    bool distraction = false;
    try {
        const auto sources = db_->query(QStringLiteral("SELECT source FROM assignment WHERE activity_id = ?"),
                                        {activity.id}, [](const Row& r) { return r.text(0); });
        if (!sources.empty())
            existing = sources.front();
        if (existing == QLatin1String("manual"))
            return;
        const auto items = classifyOrThrow({activity}, projects);
        distraction = !items.empty() && items.front().category && items.front().category->isDistraction;
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Affectation impossible : %s", qUtf8Printable(e.description()));
        setWriteError(e.description());
        return;
    }
    if (!activeProject || distraction) {
        if (existing == QLatin1String("active"))
            clearAssignments({activity.id});
        return;
    }
    try {
        db_->transaction([&] { writeAssignments({activity.id}, activeProject, std::nullopt, QStringLiteral("active")); });
    } catch (const DatabaseError& e) {
        qCCritical(logCatalog, "Affectation impossible : %s", qUtf8Printable(e.description()));
        setWriteError(e.description());
    }
    publishChange();
    if (note)
        setNote({activity.id}, note);
}
