#include "sync/SyncEngine.h"

#include <QJsonObject>

namespace Engine {

QJsonArray encode(const std::vector<RecordChange>& changes) {
    QJsonArray out;
    for (const RecordChange& c : changes)
        out.append(QJsonObject{{QStringLiteral("delete"), c.kind == RecordChange::Kind::remove},
                               {QStringLiteral("name"), c.id.name},
                               {QStringLiteral("zone"), c.id.zone.name}});
    return out;
}

std::vector<RecordChange> decodeChanges(const QJsonArray& array) {
    std::vector<RecordChange> out;
    for (const QJsonValue& v : array) {
        const QJsonObject c = v.toObject();
        out.push_back({c.value(QStringLiteral("delete")).toBool() ? RecordChange::Kind::remove : RecordChange::Kind::save,
                       {c.value(QStringLiteral("name")).toString(), {c.value(QStringLiteral("zone")).toString()}}});
    }
    return out;
}

}  // namespace Engine
