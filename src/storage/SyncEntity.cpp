#include "storage/SyncEntity.h"

namespace {
using K = SyncEntity::Kind;

std::vector<SyncEntity> build() {
    std::vector<SyncEntity> all;
    all.push_back({QStringLiteral("category"), SyncEntity::Key::uid,
                   {{QStringLiteral("name"), K::text()},
                    {QStringLiteral("color"), K::text()},
                    {QStringLiteral("symbol"), K::text()},
                    {QStringLiteral("is_distraction"), K::integer()}},
                   {QStringLiteral("name")},
                   QStringLiteral("'category:' || lower(NEW.name)")});
    all.push_back({QStringLiteral("client"), SyncEntity::Key::uid,
                   {{QStringLiteral("name"), K::text()}, {QStringLiteral("color"), K::text()}},
                   {QStringLiteral("name")},
                   QStringLiteral("'client:' || lower(NEW.name)")});
    all.push_back({QStringLiteral("project"), SyncEntity::Key::uid,
                   {{QStringLiteral("client_id"), K::ref(QStringLiteral("client"))},
                    {QStringLiteral("name"), K::text()},
                    {QStringLiteral("color"), K::text()},
                    {QStringLiteral("billable"), K::integer()},
                    {QStringLiteral("rate_kind"), K::text()},
                    {QStringLiteral("rate_cents"), K::integer()},
                    {QStringLiteral("day_hours"), K::real()},
                    {QStringLiteral("rounding"), K::text()},
                    {QStringLiteral("budget_minutes"), K::integer()},
                    {QStringLiteral("archived"), K::integer()}},
                   {QStringLiteral("name")},
                   QStringLiteral("'project:' || COALESCE((SELECT lower(name) FROM client WHERE id = "
                                  "NEW.client_id), '') || ':' || lower(NEW.name)")});
    all.push_back({QStringLiteral("rule"), SyncEntity::Key::uid,
                   {{QStringLiteral("field"), K::text()},
                    {QStringLiteral("pattern"), K::text()},
                    {QStringLiteral("category_id"), K::ref(QStringLiteral("category"))},
                    {QStringLiteral("project_id"), K::ref(QStringLiteral("project"))},
                    {QStringLiteral("priority"), K::integer()},
                    {QStringLiteral("operator"), K::text()},
                    {QStringLiteral("conditions"), K::text()},
                    {QStringLiteral("hours"), K::text()},
                    {QStringLiteral("weekdays"), K::text()}},
                   {QStringLiteral("pattern"), QStringLiteral("conditions")},
                   QStringLiteral("'rule:' || NEW.field || ':' || lower(NEW.pattern) || ':' || "
                                  "COALESCE((SELECT lower(name) FROM category WHERE id = NEW.category_id), '') "
                                  "|| ':' || COALESCE((SELECT lower(name) FROM project WHERE id = "
                                  "NEW.project_id), '')")});
    all.push_back({QStringLiteral("import_batch"), SyncEntity::Key::textID,
                   {{QStringLiteral("source"), K::text()},
                    {QStringLiteral("file"), K::text()},
                    {QStringLiteral("at"), K::real()},
                    {QStringLiteral("count"), K::integer()}},
                   {QStringLiteral("file")},
                   std::nullopt});
    all.push_back({QStringLiteral("activity"), SyncEntity::Key::uid,
                   {{QStringLiteral("start"), K::real()},
                    {QStringLiteral("end"), K::real()},
                    {QStringLiteral("bundle_id"), K::text()},
                    {QStringLiteral("app_name"), K::text()},
                    {QStringLiteral("title"), K::text()},
                    {QStringLiteral("domain"), K::text()},
                    {QStringLiteral("kind"), K::text()},
                    {QStringLiteral("path"), K::text()},
                    {QStringLiteral("url"), K::text()},
                    {QStringLiteral("import_batch"), K::text()},
                    {QStringLiteral("device"), K::text()}},
                   {QStringLiteral("title"), QStringLiteral("domain"), QStringLiteral("path"), QStringLiteral("url"),
                    QStringLiteral("app_name"), QStringLiteral("bundle_id")},
                   std::nullopt});
    all.push_back({QStringLiteral("assignment"), SyncEntity::Key::activity,
                   {{QStringLiteral("project_id"), K::ref(QStringLiteral("project"))},
                    {QStringLiteral("category_id"), K::ref(QStringLiteral("category"))},
                    {QStringLiteral("source"), K::text()},
                    {QStringLiteral("note"), K::text()}},
                   {QStringLiteral("note")},
                   std::nullopt});
    all.push_back({QStringLiteral("billing"), SyncEntity::Key::activity,
                   {{QStringLiteral("status"), K::text()},
                    {QStringLiteral("invoice"), K::text()},
                    {QStringLiteral("at"), K::real()}},
                   {QStringLiteral("invoice")},
                   std::nullopt});
    all.push_back({QStringLiteral("focus_session"), SyncEntity::Key::uid,
                   {{QStringLiteral("start"), K::real()},
                    {QStringLiteral("planned_end"), K::real()},
                    {QStringLiteral("end"), K::real()},
                    {QStringLiteral("project_id"), K::ref(QStringLiteral("project"))},
                    {QStringLiteral("outcome"), K::text()}},
                   {},
                   std::nullopt});
    all.push_back({QStringLiteral("pause"), SyncEntity::Key::uid,
                   {{QStringLiteral("start"), K::real()},
                    {QStringLiteral("end"), K::real()},
                    {QStringLiteral("taken"), K::integer()}},
                   {},
                   std::nullopt});
    return all;
}
}  // namespace

const std::vector<SyncEntity>& SyncEntity::all() {
    static const std::vector<SyncEntity> list = build();
    return list;
}

std::optional<SyncEntity> SyncEntity::named(const QString& name) {
    for (const SyncEntity& e : all())
        if (e.name == name)
            return e;
    return std::nullopt;
}
