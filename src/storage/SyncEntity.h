#pragma once
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// What travels between machines, described once as data: the schema step that
// adds the sync columns and triggers, and the sync engine, both read it.
struct SyncEntity {
    enum class Key { uid, activity, textID };

    struct Kind {
        enum class Type { ref, text, real, integer };
        Type type = Type::text;
        QString table;  // for ref
        static Kind ref(const QString& t) { return {Type::ref, t}; }
        static Kind text() { return {Type::text, {}}; }
        static Kind real() { return {Type::real, {}}; }
        static Kind integer() { return {Type::integer, {}}; }
        bool operator==(const Kind& o) const { return type == o.type && (type != Type::ref || table == o.table); }
    };

    struct Column {
        QString name;
        Kind kind;
    };

    QString name;
    Key key = Key::uid;
    std::vector<Column> columns;
    QSet<QString> sensitive;
    std::optional<QString> naturalUID;

    // The ten synced tables in the order received changes are applied.
    static const std::vector<SyncEntity>& all();
    static std::optional<SyncEntity> named(const QString& name);
};
