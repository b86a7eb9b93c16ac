#include "capture/SystemAccess.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <limits>

namespace SystemAccess {

QString label(AutomationState state) {
    switch (state) {
    case AutomationState::granted: return QCoreApplication::translate("SystemAccess", "Autorisé");
    case AutomationState::denied: return QCoreApplication::translate("SystemAccess", "Refusé");
    case AutomationState::notAsked: return QCoreApplication::translate("SystemAccess", "Pas encore demandé");
    case AutomationState::notRunning: return QCoreApplication::translate("SystemAccess", "Ouvrez le navigateur pour vérifier");
    case AutomationState::unknown: return QCoreApplication::translate("SystemAccess", "Inconnu");
    }
    return {};
}

AutomationState automationState(const QString& bundleID, bool ask) {
    return automationState(Platform::shared(), bundleID, ask);
}

AutomationState automationState(Platform& platform, const QString& bundleID, bool ask) {
    switch (platform.permissions().automation(bundleID, ask)) {
    case PermissionState::granted: return AutomationState::granted;
    case PermissionState::denied: return AutomationState::denied;
    case PermissionState::notAsked: return AutomationState::notAsked;
    case PermissionState::notRunning: return AutomationState::notRunning;
    case PermissionState::unknown:
    case PermissionState::unavailable: return AutomationState::unknown;
    }
    return AutomationState::unknown;
}

void openPrivacyPane(const QString& anchor) { Platform::shared().permissions().openPrivacyPane(anchor); }

void relaunch() {
    Platform::shared().relauncher().relaunch();
    QCoreApplication::quit();
}

std::optional<QString> setOpensAtLogin(bool enabled) {
    const std::optional<QString> refusal = Platform::shared().loginItem().setOpensAtLogin(enabled);
    if (refusal)
        qCCritical(logSettings, "Ouverture de session : %s", qUtf8Printable(*refusal));
    return refusal;
}

QString formatByteCount(qint64 bytes) {
    const QLocale locale = L10n::language() == QLatin1String("en") ? QLocale(QLocale::English) : QLocale(QLocale::French);
    const bool english = locale.language() == QLocale::English;
    if (bytes < 1000) {
        const QString unit = english ? (bytes == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"))
                                     : (bytes <= 1 ? QStringLiteral("octet") : QStringLiteral("octets"));
        return locale.toString(bytes) + QLatin1Char(' ') + unit;
    }
    static const char* french[] = {"Ko", "Mo", "Go", "To"};
    static const char* englishUnits[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    while (value >= 1000 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    // Whole kilobytes, one decimal beyond.
    const int decimals = unit == 0 ? 0 : 1;
    return locale.toString(value, 'f', decimals) + QLatin1Char(' ')
           + QLatin1String(english ? englishUnits[unit] : french[unit]);
}

QString databaseSize() { return databaseSize(Database::defaultURL()); }

QString databaseSize(const QString& databasePath) {
    qint64 total = 0;
    for (const QString& path : {databasePath, databasePath + QStringLiteral("-wal")}) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile())
            total += info.size();
    }
    return formatByteCount(total);
}

namespace {

// Every table the user's data lives in: the billing marks with their invoice
// numbers and the import batches too. Only what can be made again is left
// out: indexes, the search index and the sync bookkeeping.
const QStringList& exportedTables() {
    static const QStringList tables = {
        QStringLiteral("activity"), QStringLiteral("assignment"), QStringLiteral("client"),
        QStringLiteral("project"),  QStringLiteral("category"),   QStringLiteral("rule"),
        QStringLiteral("focus_session"), QStringLiteral("pause"), QStringLiteral("billing"),
        QStringLiteral("import_batch"),
    };
    return tables;
}

QJsonValue jsonValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
        return QJsonValue(value.toDouble());
    case QMetaType::QString:
        return QJsonValue(value.toString());
    default:
        return QJsonValue(QJsonValue::Null);  // NULL and BLOB
    }
}

}

QByteArray exportJSON(Database& db) {
    QJsonObject tables;
    for (const QString& table : exportedTables()) {
        QJsonArray rows;
        for (const DumpRow& row : db.dump(table)) {
            QJsonObject object;
            for (const auto& [column, value] : row)
                object.insert(column, jsonValue(value));
            rows.append(object);
        }
        tables.insert(table, rows);
    }
    const QDateTime exportedAt =
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(Clock::shared().now())), QTimeZone::utc());
    QJsonObject document;
    document.insert(QStringLiteral("application"), QStringLiteral("Orvalie"));
    document.insert(QStringLiteral("exportedAt"), exportedAt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    document.insert(QStringLiteral("note"),
                    QCoreApplication::translate("SystemAccess",
                                                "Dates en secondes depuis le 1er janvier 1970 (UTC), montants en centimes."));
    document.insert(QStringLiteral("tables"), tables);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

void erase(const EraseScope& scope, Database& db) {
    eraseRows(scope, db);
    if (scope.kind == EraseScope::Kind::everything)
        compact(db);
}

void compact(Database& db) { db.execute(QStringLiteral("VACUUM")); }

void eraseRows(const EraseScope& scope, Database& db) {
    const ProgramCalendar calendar = Format::calendar();
    // About the years 1 and 4001: every stored start lies between them.
    const double distantPast = -62135596800.0;
    const double distantFuture = 64092211200.0;
    double from = distantPast;
    double to = distantFuture;
    switch (scope.kind) {
    case EraseScope::Kind::range:
        from = calendar.startOfDay(scope.first);
        to = calendar.endOfDay(scope.last);
        break;
    case EraseScope::Kind::today:
        from = calendar.startOfDay(Clock::shared().now());
        break;
    case EraseScope::Kind::everything:
        break;
    }
    const std::vector<SQLValue> span{SQLValue(from), SQLValue(to)};
    db.transaction([&] {
        db.run(QStringLiteral("DELETE FROM assignment WHERE activity_id IN "
                              "(SELECT id FROM activity WHERE start >= ? AND start < ?)"),
               span);
        db.run(QStringLiteral("DELETE FROM activity WHERE start >= ? AND start < ?"), span);
        db.run(QStringLiteral("DELETE FROM focus_session WHERE start >= ? AND start < ?"), span);
        db.run(QStringLiteral("DELETE FROM pause WHERE start >= ? AND start < ?"), span);
    });
}

}
