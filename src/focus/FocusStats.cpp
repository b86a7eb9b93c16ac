#include "focus/FocusStats.h"

#include "platform/Log.h"
#include "storage/Database.h"

#include <algorithm>

namespace FocusStatistics {

namespace {
// Each read stands alone: a failure leaves its own fields at 0 and the others count.
template <class F>
void readPart(const char* what, F work) {
    try {
        work();
    } catch (const DatabaseError& error) {
        qCCritical(logFocus, "Statistiques de focus illisibles (%s) : %s", what, qUtf8Printable(error.description()));
    }
}
}

FocusStats read(Database& db, double from, double to, double now, std::optional<std::int64_t> running) {
    FocusStats stats;

    readPart("sessions", [&] {
        // The running session ends now, also when it began before the span; a row
        // left open by an earlier run is no running session (an open-ended one counts nothing).
        FocusStats part;
        const QString end = QStringLiteral("COALESCE(end, CASE WHEN id = ? THEN ? ELSE MIN(planned_end, ?) END)");
        db.forEachRow(QStringLiteral("SELECT start, %1, outcome FROM focus_session WHERE start < ? AND %1 > ?").arg(end),
                      {SQLValue::optional(running), now, now, to, SQLValue::optional(running), now, now, from},
                      [&](const Row& row) {
                          const double start = row.real(0);
                          const double end = row.real(1);
                          part.focusTime += std::max(0.0, std::min(end, to) - std::max(start, from));
                          const QString outcome = row.text(2, QString());
                          if (outcome == QLatin1String("completed"))
                              ++part.completed;
                          else if (outcome == QLatin1String("stopped"))
                              ++part.interrupted;
                      });
        stats.focusTime = part.focusTime;
        stats.completed = part.completed;
        stats.interrupted = part.interrupted;
    });

    readPart("pauses", [&] {
        FocusStats part;
        db.forEachRow(QStringLiteral("SELECT taken FROM pause WHERE end IS NOT NULL AND start < ? AND end > ?"),
                      {to, from}, [&](const Row& row) {
                          if (row.int64(0) != 0)
                              ++part.breaksTaken;
                          else
                              ++part.breaksSkipped;
                      });
        stats.breaksTaken = part.breaksTaken;
        stats.breaksSkipped = part.breaksSkipped;
    });

    readPart("activités", [&] {
        std::vector<Interval> intervals;
        // No activity is longer than the longest one (read from the length
        // index): that bound keeps the start index from walking the whole
        // history before the span.
        double longest = 0;
        db.forEachRow(QStringLiteral("SELECT COALESCE(MAX(end - start), 0) FROM activity"), {},
                      [&](const Row& row) { longest = row.real(0); });
        db.forEachRow(QStringLiteral("SELECT MAX(start, ?), MIN(end, ?) FROM activity "
                                     "WHERE kind != 'idle' AND start < ? AND end > ? AND start >= ? ORDER BY start"),
                      {from, to, to, from, from - longest - 1},
                      [&](const Row& row) { intervals.emplace_back(row.real(0), row.real(1)); });
        stats.longestStretch = longestStretch(std::move(intervals), 120);
    });

    return stats;
}

double longestStretch(std::vector<Interval> intervals, double gap) {
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const Interval& a, const Interval& b) { return a.first < b.first; });
    double best = 0;
    bool open = false;
    double runStart = 0;
    double runEnd = 0;
    for (const Interval& interval : intervals) {
        if (!open || interval.first - runEnd >= gap) {
            runStart = interval.first;
            runEnd = interval.second;
            open = true;
        } else {
            runEnd = std::max(runEnd, interval.second);
        }
        best = std::max(best, runEnd - runStart);
    }
    return best;
}

}
