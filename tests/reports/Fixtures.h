#pragma once
#include "LanguageScope.h"
#include "reports/Report.h"
#include "storage/Classified.h"
#include "storage/Format.h"

#include <QString>
#include <optional>

// Small builders for report tests: projects, clients and classified items.
namespace ReportFixtures {

inline Client client(std::int64_t id, const QString& name) { return Client{id, name, QStringLiteral("vospel")}; }

inline Project project(std::int64_t id, const QString& name, std::optional<std::int64_t> clientID = std::nullopt,
                       Project::Rounding rounding = Project::Rounding::none, std::int64_t rateCents = 55000,
                       Project::RateKind kind = Project::RateKind::day, double dayHours = 7, bool billable = true) {
    Project p;
    p.id = id;
    p.name = name;
    p.clientID = clientID;
    p.rounding = rounding;
    p.rateCents = rateCents;
    p.rateKind = kind;
    p.dayHours = dayHours;
    p.billable = billable;
    return p;
}

inline Classified item(std::int64_t id, double start, double seconds, std::optional<Project> project,
                       std::optional<QString> note = std::nullopt, Activity::Kind kind = Activity::Kind::app,
                       const QString& app = QStringLiteral("Xcode")) {
    Classified c;
    c.activity.id = id;
    c.activity.start = start;
    c.activity.end = start + seconds;
    c.activity.appName = app;
    c.activity.kind = kind;
    c.project = std::move(project);
    c.note = std::move(note);
    return c;
}

// Midnight of a local day in the program calendar.
inline double day(int y, int m, int d) { return Format::calendar().date(y, m, d); }
inline double at(int y, int m, int d, int h, int min = 0) { return Format::calendar().date(y, m, d, h, min); }

}
