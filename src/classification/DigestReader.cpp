#include "classification/DigestReader.h"

#include "storage/ActivityStore.h"
#include "storage/BillingStatus.h"
#include "storage/Database.h"
#include "storage/DeviceMerge.h"
#include "storage/IdRuns.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Columns of ActivityStore::activityRows().
enum Column { id, start, end, bundleID, appName, title, domain, kind, path, url, device };

Activity::Kind kindOf(const std::optional<std::string_view>& raw) {
    if (raw == "idle")
        return Activity::Kind::idle;
    if (raw == "manual")
        return Activity::Kind::manual;
    if (raw == "private")
        return Activity::Kind::privateTime;
    return Activity::Kind::app;  // as the store reads NULL or an unknown text
}

// One assignment row, as far as the figures go.
struct Override {
    std::optional<std::int64_t> project;
    std::optional<std::int64_t> category;
    bool decides = false;  // "manual" or "active": the row's project stands
};

}  // namespace

DigestReader::DigestReader(ActivityStore& store, const std::vector<Category>& categories, const std::vector<Rule>& rules,
                           const std::vector<Project>& projects)
    : store_(store), scorer_(categories, rules) {
    for (const Project& p : projects)
        projects_.insert(p.id, &p);
}

const QString* DigestReader::device(std::string_view bytes) {
    for (const auto& [raw, text] : devices_)
        if (raw == bytes)
            return &text;
    devices_.emplace_back(std::string(bytes), QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    return &devices_.back().second;
}

void DigestReader::forEachOfIds(const QString& sql, std::vector<std::int64_t> ids,
                                const std::function<void(const ::Row&)>& visit) {
    for (const auto& [lo, hi] : idRuns(std::move(ids)))
        store_.db().forEachRow(sql, {SQLValue(lo), SQLValue(hi)}, [&](const ::Row& r) {
            ++rowsRead_;
            visit(r);
        });
}

DayDigest DigestReader::read(double day, double from, double to) {
    scorer_.trim();
    rows_.clear();
    std::vector<const RuleScorer::Entry*> entries;
    store_.activityRows(from, to, [&](const ::Row& r) {
        ++rowsRead_;
        Row row;
        row.id = r.int64(Column::id);
        row.start = r.real(Column::start);
        row.end = r.real(Column::end);
        const auto kindText = r.utf8(Column::kind);
        row.kind = kindOf(kindText);
        if (const auto d = r.utf8(Column::device))
            row.device = device(*d);
        const RuleScorer::Entry* entry = nullptr;
        if (row.kind != Activity::Kind::idle) {
            const RuleScorer::RowTexts texts{kindText,          r.utf8(Column::appName), r.utf8(Column::bundleID),
                                             r.utf8(Column::title), r.utf8(Column::domain),  r.utf8(Column::path),
                                             r.utf8(Column::url)};
            entry = &scorer_.entry(texts, [&] { return ActivityStore::decodeRow(r); });
        }
        rows_.push_back(row);
        entries.push_back(entry);
    });

    // Merged as the day's items are: several machines, or overlapping rows.
    std::vector<DeviceMerge::Span> spans;
    spans.reserve(rows_.size());
    for (const Row& row : rows_)
        spans.push_back(DeviceMerge::Span{row.start, row.end, row.kind, row.device, row.id});
    std::vector<DeviceMerge::Piece> pieces;
    if (DeviceMerge::needed(spans)) {
        pieces = DeviceMerge::pieces(spans);
    } else {
        pieces.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i)
            pieces.push_back(DeviceMerge::Piece{i, rows_[i].start, rows_[i].end});
    }

    // The assignment rows of the day's ids, as classification reads them.
    std::unordered_map<std::int64_t, Override> overrides;
    {
        std::vector<std::int64_t> ids;
        ids.reserve(rows_.size());
        for (const Row& row : rows_)
            ids.push_back(row.id);
        forEachOfIds(QStringLiteral("SELECT activity_id, project_id, category_id, source FROM assignment "
                                    "WHERE activity_id BETWEEN ? AND ?"),
                     std::move(ids), [&](const ::Row& r) {
                         const auto source = r.utf8(3);
                         overrides[r.int64(0)] = Override{r.optionalInt64(1), r.optionalInt64(2),
                                                          !source || source == "manual" || source == "active"};
                     });
    }
    const auto project = [&](std::optional<std::int64_t> id) -> const Project* {
        return id ? projects_.value(*id, nullptr) : nullptr;
    };

    // Each piece clipped to the span and classified, in order.
    struct Item {
        std::int64_t id;
        Activity::Kind kind;
        double start;  // clipped to the span
        double end;
        double seconds;
        const Project* project;
        const Category* category;
    };
    std::vector<Item> items;
    items.reserve(pieces.size());
    std::vector<std::int64_t> billable;
    for (const DeviceMerge::Piece& piece : pieces) {
        const Row& row = rows_[piece.index];
        if (row.kind == Activity::Kind::idle)
            continue;
        const double a = std::max(piece.start, from);
        const double b = std::min(piece.end, to);
        const double s = b - a;
        const RuleScorer::Verdict verdict = scorer_.pick(*entries[piece.index], a);
        const Project* ruleProject = verdict.projectRule ? project(verdict.projectRule->projectID) : nullptr;
        Item item{row.id, row.kind, a, b, s > 0 ? s : 0, ruleProject, verdict.category};
        const auto found = overrides.find(row.id);
        if (found != overrides.end()) {
            if (found->second.decides)
                item.project = project(found->second.project);
            if (const Category* named = scorer_.category(found->second.category))
                item.category = named;
        }
        if (item.project && item.project->billable)
            billable.push_back(row.id);
        items.push_back(item);
    }

    // Only billed and paid are stored; anything else reads as billed.
    std::unordered_map<std::int64_t, BillingStatus> marks;
    forEachOfIds(QStringLiteral("SELECT activity_id, status FROM billing WHERE activity_id BETWEEN ? AND ?"),
                 std::move(billable), [&](const ::Row& r) {
                     marks[r.int64(0)] = Billing::statusFromRaw(r.text(1, QString())).value_or(BillingStatus::billed);
                 });

    DayDigest::Builder builder(day);
    std::vector<Insights::EdgePiece> edgePieces;
    edgePieces.reserve(items.size());
    for (const Item& item : items)
        edgePieces.push_back(Insights::edgePiece(item.kind, item.start, item.end, item.project));
    std::vector<bool> lead;
    builder.setEdges(Insights::dayEdges(edgePieces, from, to, &lead));
    std::size_t i = 0;
    for (const Item& item : items) {
        BillingStatus status = BillingStatus::toBill;
        if (item.project && item.project->billable) {
            const auto mark = marks.find(item.id);
            if (mark != marks.end())
                status = mark->second;
        }
        builder.add(item.kind, item.seconds, item.project, item.category, status, lead[i++]);
    }
    return builder.take();
}
