#pragma once
#include "storage/Activity.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the recorder holds in memory while the database refuses writes (a full
// disk, a file gone read-only): rows never stored, and ends of stored rows.
struct HeldWrites {
    // A stored row's end to write, or none to remove the row (shorter than a
    // second); its start tells the row apart from a later one with its id.
    struct End {
        double start = 0;
        std::optional<double> end;
        bool operator==(const End&) const = default;
    };
    std::vector<Activity> rows;
    std::map<std::int64_t, End> ends;

    bool empty() const { return rows.empty() && ends.empty(); }
    bool operator==(const HeldWrites&) const = default;
};

// The small file beside the database that keeps, from one run to the next, the
// writes still held when the program ends: "<base name>-en-attente.jsonl", one
// JSON object per line. It exists with room set aside on the disk (its length
// stays 0 while nothing is held), so it can still be written once the disk is
// full. Nothing but this file is touched: never the database or its journal.
namespace HeldWritesFile {

QString pathFor(const QString& databasePath);
// Makes the file when missing and sets its room aside; keeps what it holds.
void reserve(const QString& path);
// Writes `held` in place of what the file held. Written line by line: when the
// disk refuses some, the file keeps the whole lines before them. False when
// nothing could be kept.
bool save(const QString& path, const HeldWrites& held);
// What the file holds (empty when missing or empty). Lines that cannot be read
// are left out and named in `problems`.
HeldWrites load(const QString& path, QStringList* problems = nullptr);
// Empties the file, keeping its room.
void clear(const QString& path);

}
