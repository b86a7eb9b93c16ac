#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// One focus session, as stored in the table focus_session.
struct FocusSession {
    enum class Outcome { completed, stopped };

    std::int64_t id = 0;  // 0 when not stored
    double start = 0;     // seconds since 1970
    std::optional<double> plannedEnd;  // none for an open-ended session
    std::optional<double> end;         // none while it runs
    std::optional<std::int64_t> projectID;
    std::optional<Outcome> outcome;  // none while it runs

    static QString rawValue(Outcome outcome);
    // Any other text gives no outcome.
    static std::optional<Outcome> outcomeFromRaw(const QString& raw);

    bool operator==(const FocusSession&) const = default;
};

// One break, as stored in the table pause.
struct BreakRecord {
    std::int64_t id = 0;  // 0 when not stored
    double start = 0;
    double plannedEnd = 0;  // start + 300 s, later when lengthened
    std::optional<double> end;
    bool taken = false;
    double idleSeconds = 0;  // credited in steps of 5 s

    bool operator==(const BreakRecord&) const = default;
};
