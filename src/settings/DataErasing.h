#pragma once
#include "capture/SystemAccess.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// What the data card decides without a window: the export's file, the erase
// sheet's choices and confirmation, and the outcome lines of both.
namespace DataErasing {

enum class Choice { today, range, everything };
const QList<Choice>& choices();
QString label(Choice choice);

// "EFFACER" in the program's language: typed exactly, it allows erasing everything.
QString confirmWord();
// Today and a period need no typing; everything needs the word exactly.
bool canErase(Choice choice, const QString& typed);
// The erase scope; none for a period whose first day comes after its last.
std::optional<SystemAccess::EraseScope> scope(Choice choice, const QDate& from, const QDate& to);
// The last day once the first one moved: never before it.
QDate lastDayAfterMoving(const QDate& from, const QDate& to);

// "Orvalie-export-2026-03-14.json", the day taken in UTC.
QString exportFileName(double now);
// The sheet's explanation, longer while this computer synchronises.
QString explanation(bool syncOn);

// The card's result line after writing the whole export to `path` (through a
// file written aside, then renamed); "Base de données indisponible." without one.
QString exportTo(const QString& path, Database* db);

struct Outcome {
    QString message;
    bool erased = false;  // rows were deleted (the recorder and the pages read again)
};
// Erases the scope in one transaction, then compacts the file after erasing
// everything; a compaction that fails still reports the data erased.
Outcome erase(Choice choice, const QDate& from, const QDate& to, Database* db);

}
