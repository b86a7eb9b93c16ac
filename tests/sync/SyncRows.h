#pragma once
// Every synced row of a database in a form that means the same on every
// computer: the identity, the time of the last change and each column,
// references as uids. Two computers that agree have the same text.
#include "storage/Database.h"
#include "storage/SyncEntity.h"

#include <QStringList>
#include <string>

inline std::string syncedRows(Database& db) {
    QStringList out;
    for (const SyncEntity& e : SyncEntity::all()) {
        QStringList columns{QStringLiteral("quote(t.modified)")};
        for (const SyncEntity::Column& c : e.columns)
            columns << (c.kind.type == SyncEntity::Kind::Type::ref
                            ? QStringLiteral("quote((SELECT uid FROM %1 WHERE id = t.%2))").arg(c.kind.table, c.name)
                            : QStringLiteral("quote(t.%1)").arg(c.name));
        const QString identity = e.key == SyncEntity::Key::activity ? QStringLiteral("(SELECT uid FROM activity WHERE id = t.activity_id)")
                                 : e.key == SyncEntity::Key::textID ? QStringLiteral("t.id")
                                                                    : QStringLiteral("t.uid");
        const QString sql = QStringLiteral("SELECT '%1 ' || %2 || ' ' || %3 FROM %1 t ORDER BY 1")
                                .arg(e.name, identity, columns.join(QStringLiteral(" || '|' || ")));
        for (const QString& row : db.query(sql, {}, [](const Row& r) { return r.text(0, QString()); }))
            out << row;
    }
    return out.join(QLatin1Char('\n')).toStdString();
}
