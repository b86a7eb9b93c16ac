#pragma once
#include "classification/Rule.h"
#include "storage/Classified.h"
#include "storage/ProgramCalendar.h"

#include <QTimeZone>

// Times of the tests are local times of Paris, whatever the machine's zone.
class PinnedZone {
public:
    PinnedZone() { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
    ~PinnedZone() { ProgramCalendar::setCurrentZone(std::nullopt); }
};

inline ProgramCalendar parisCalendar() { return ProgramCalendar::french(); }

// Tuesday 20 October 2026 at the given local time.
inline double tuesday(int hour, int minute = 0, int second = 0) {
    return parisCalendar().date(2026, 10, 20, hour, minute, second);
}

inline Activity app(const QString& bundleID, const QString& name, double start, double end,
                    std::optional<QString> title = std::nullopt, std::optional<QString> domain = std::nullopt) {
    Activity a;
    a.bundleID = bundleID;
    a.appName = name;
    a.start = start;
    a.end = end;
    a.title = std::move(title);
    a.domain = std::move(domain);
    return a;
}

inline Activity idle(double start, double end) {
    Activity a;
    a.appName = QStringLiteral("Inactif");
    a.kind = Activity::Kind::idle;
    a.start = start;
    a.end = end;
    return a;
}

inline Rule rule(Rule::Field field, const QString& pattern, std::optional<Rule::Operator> op = std::nullopt) {
    Rule r;
    r.field = field;
    r.pattern = pattern;
    r.op = op;
    return r;
}
