#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

// One column value as it travels between computers: local integer ids never
// leave the computer, a reference is carried as the referenced row's uid.
class SyncValue {
public:
    enum class Case { text, real, integer, ref, null };

    static SyncValue text(const QString& v) { return SyncValue(Case::text, v); }
    static SyncValue real(double v) { return SyncValue(v); }
    static SyncValue integer(std::int64_t v) { return SyncValue(v); }
    static SyncValue ref(const QString& uid) { return SyncValue(Case::ref, uid); }
    static SyncValue null() { return SyncValue(); }

    Case kind() const { return case_; }
    QString textValue() const { return std::holds_alternative<QString>(payload_) ? std::get<QString>(payload_) : QString(); }
    double realValue() const { return std::holds_alternative<double>(payload_) ? std::get<double>(payload_) : 0; }
    std::int64_t intValue() const {
        return std::holds_alternative<std::int64_t>(payload_) ? std::get<std::int64_t>(payload_) : 0;
    }
    bool operator==(const SyncValue&) const = default;

    QJsonObject toJson() const;
    // None when the object is not one of the five forms.
    static std::optional<SyncValue> fromJson(const QJsonObject& object);

private:
    SyncValue() = default;
    SyncValue(Case c, const QString& v) : case_(c), payload_(v) {}
    explicit SyncValue(double v) : case_(Case::real), payload_(v) {}
    explicit SyncValue(std::int64_t v) : case_(Case::integer), payload_(v) {}

    Case case_ = Case::null;
    std::variant<std::monostate, QString, double, std::int64_t> payload_;
};

// One synced row: its table, its synced identity, its last change and its columns.
struct SyncRecord {
    QString entity;
    QString uid;
    double modified = 0;
    std::map<QString, SyncValue> fields;
    bool deleted = false;

    bool operator==(const SyncRecord&) const = default;

    // The name a row goes by on the server, the same on every computer: entity,
    // "-" and the first 40 hex digits of SHA-256("entity/uid"), so that a uid
    // made from a name never shows.
    static QString recordName(const QString& entity, const QString& uid);
    // The entity a record name stands for (what comes before its "-").
    static QString entityOfName(const QString& recordName);

    QJsonObject toJson() const;
    static std::optional<SyncRecord> fromJson(const QJsonObject& object);

    // A JSON array of records; empty bytes when a real is not finite.
    static QByteArray encode(const std::vector<SyncRecord>& records);
    // The whole list, or none when any element is unreadable.
    static std::optional<std::vector<SyncRecord>> decode(const QByteArray& json);
};
