#pragma once
#include "classification/Insights.h"

#include <optional>

// Small builders for the strip's tests: items and blocks by hand.
namespace TimelineFixtures {

inline Project project(std::int64_t id, const QString& name, const QString& color,
                       std::optional<std::int64_t> client = std::nullopt) {
    Project p;
    p.id = id;
    p.name = name;
    p.color = color;
    p.clientID = client;
    return p;
}

inline Category category(std::int64_t id, const QString& name, const QString& color) {
    Category c;
    c.id = id;
    c.name = name;
    c.color = color;
    return c;
}

inline Classified item(std::int64_t id, double start, double end, Activity::Kind kind = Activity::Kind::app,
                       const QString& appName = QStringLiteral("Éditeur")) {
    Classified c;
    c.activity.id = id;
    c.activity.start = start;
    c.activity.end = end;
    c.activity.kind = kind;
    c.activity.appName = appName;
    if (kind == Activity::Kind::app)
        c.activity.bundleID = QStringLiteral("org.example.editor");
    return c;
}

inline Block block(std::vector<Classified> items) { return Block{std::move(items)}; }

inline Block span(std::int64_t id, double start, double end, Activity::Kind kind = Activity::Kind::app) {
    return block({item(id, start, end, kind)});
}

}
