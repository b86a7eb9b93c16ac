#include "sync/SyncRecord.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

const char* caseName(SyncValue::Case c) {
    switch (c) {
    case SyncValue::Case::text: return "text";
    case SyncValue::Case::real: return "real";
    case SyncValue::Case::integer: return "int";
    case SyncValue::Case::ref: return "ref";
    case SyncValue::Case::null: return "null";
    }
    return "null";
}

bool finite(const SyncRecord& record) {
    if (!std::isfinite(record.modified))
        return false;
    for (const auto& [name, value] : record.fields)
        if (value.kind() == SyncValue::Case::real && !std::isfinite(value.realValue()))
            return false;
    return true;
}

}

QJsonObject SyncValue::toJson() const {
    QJsonObject payload;
    switch (case_) {
    case Case::text:
    case Case::ref: payload.insert(QStringLiteral("_0"), textValue()); break;
    case Case::real: payload.insert(QStringLiteral("_0"), realValue()); break;
    // QJsonValue keeps a 64-bit integer exactly.
    case Case::integer: payload.insert(QStringLiteral("_0"), QJsonValue(static_cast<qint64>(intValue()))); break;
    case Case::null: break;
    }
    return QJsonObject{{QString::fromLatin1(caseName(case_)), payload}};
}

std::optional<SyncValue> SyncValue::fromJson(const QJsonObject& object) {
    std::optional<SyncValue> found;
    int members = 0;
    for (auto c : {Case::text, Case::real, Case::integer, Case::ref, Case::null}) {
        const QString name = QString::fromLatin1(caseName(c));
        if (!object.contains(name))
            continue;
        ++members;
        const QJsonValue inner = object.value(name);
        if (!inner.isObject())
            return std::nullopt;
        const QJsonObject content = inner.toObject();
        if (c == Case::null) {
            found = SyncValue::null();
            continue;
        }
        const QJsonValue v = content.value(QStringLiteral("_0"));
        if (c == Case::text || c == Case::ref) {
            if (!v.isString())
                return std::nullopt;
            found = c == Case::text ? SyncValue::text(v.toString()) : SyncValue::ref(v.toString());
        } else if (c == Case::real) {
            if (!v.isDouble())
                return std::nullopt;
            found = SyncValue::real(v.toDouble());
        } else {
            // toInteger falls back to its default for a number that is not a whole 64-bit value.
            const qint64 a = v.toInteger(0);
            if (!v.isDouble() || a != v.toInteger(1))
                return std::nullopt;
            const qint64 i = a;
            found = SyncValue::integer(i);
        }
    }
    // Exactly one case member: none or several is not a value.
    if (members != 1)
        return std::nullopt;
    return found;
}

QJsonObject SyncRecord::toJson() const {
    QJsonObject values;
    for (const auto& [name, value] : fields)
        values.insert(name, value.toJson());
    return QJsonObject{{QStringLiteral("entity"), entity},
                       {QStringLiteral("uid"), uid},
                       {QStringLiteral("modified"), modified},
                       {QStringLiteral("fields"), values},
                       {QStringLiteral("deleted"), deleted}};
}

std::optional<SyncRecord> SyncRecord::fromJson(const QJsonObject& object) {
    const QJsonValue entity = object.value(QStringLiteral("entity"));
    const QJsonValue uid = object.value(QStringLiteral("uid"));
    const QJsonValue modified = object.value(QStringLiteral("modified"));
    const QJsonValue values = object.value(QStringLiteral("fields"));
    const QJsonValue deleted = object.value(QStringLiteral("deleted"));
    if (!entity.isString() || !uid.isString() || !modified.isDouble() || !values.isObject() || !deleted.isBool())
        return std::nullopt;
    SyncRecord record;
    record.entity = entity.toString();
    record.uid = uid.toString();
    record.modified = modified.toDouble();
    record.deleted = deleted.toBool();
    const QJsonObject map = values.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it->isObject())
            return std::nullopt;
        const std::optional<SyncValue> value = SyncValue::fromJson(it->toObject());
        if (!value)
            return std::nullopt;
        record.fields.emplace(it.key(), *value);
    }
    return record;
}

QByteArray SyncRecord::encode(const std::vector<SyncRecord>& records) {
    QJsonArray array;
    for (const SyncRecord& record : records) {
        if (!finite(record))
            return {};
        array.append(record.toJson());
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<SyncRecord>> SyncRecord::decode(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<SyncRecord> records;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<SyncRecord> record = SyncRecord::fromJson(element.toObject());
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

QString SyncRecord::recordName(const QString& entity, const QString& uid) {
    const QByteArray digest =
        QCryptographicHash::hash((entity + QLatin1Char('/') + uid).toUtf8(), QCryptographicHash::Sha256).toHex();
    return entity + QLatin1Char('-') + QString::fromLatin1(digest.left(40));
}

QString SyncRecord::entityOfName(const QString& recordName) {
    const qsizetype dash = recordName.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : recordName.left(dash);
}
