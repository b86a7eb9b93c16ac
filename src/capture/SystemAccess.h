#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class Database;
class Platform;

// What the settings need of the system around capture: permissions, relaunch,
// the login item, and the data operations (size, whole export, erasure).
namespace SystemAccess {

enum class AutomationState { granted, denied, notAsked, notRunning, unknown };
QString label(AutomationState state);

// Whether scripts may be sent to that application. May block: call it off the main thread.
AutomationState automationState(const QString& bundleID, bool ask);
AutomationState automationState(Platform& platform, const QString& bundleID, bool ask);
// Opens the system's settings page for that permission; nothing when there is none.
void openPrivacyPane(const QString& anchor);
// Starts a new copy of the program, then asks this one to quit (also when the copy did not start).
void relaunch();
// None on success, else the system's refusal for the user.
std::optional<QString> setOpensAtLogin(bool enabled);

// What to erase; an activity belongs to a span by its start.
struct EraseScope {
    enum class Kind { range, today, everything };
    Kind kind = Kind::everything;
    double first = 0;  // range: any moment of the first day
    double last = 0;   // range: any moment of the last day
    static EraseScope range(double firstDay, double lastDay) { return {Kind::range, firstDay, lastDay}; }
    static EraseScope today() { return {Kind::today, 0, 0}; }
    static EraseScope everything() { return {Kind::everything, 0, 0}; }
    bool operator==(const EraseScope& other) const {
        return kind == other.kind && (kind != Kind::range || (first == other.first && last == other.last));
    }
};

// The size on disk of the database at its default location (with its "-wal" file), for display.
QString databaseSize();
QString databaseSize(const QString& databasePath);
// A byte count for display, numbers only ("0 octet" rather than a word).
QString formatByteCount(qint64 bytes);

// The whole data as one JSON document (sorted keys, indented). Throws DatabaseError.
QByteArray exportJSON(Database& db);
// Erases the activities (with their assignments), focus sessions and pauses of the
// scope, all or none; compacts the file after erasing everything. Throws DatabaseError.
void erase(const EraseScope& scope, Database& db);
// The same deletion alone, in one transaction. Throws DatabaseError.
void eraseRows(const EraseScope& scope, Database& db);
// Gives the file back the room of erased rows (VACUUM). Throws DatabaseError.
void compact(Database& db);

}
