#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// One recorded stretch of time with what was in front of the user.
struct Activity {
    enum class Kind { app, idle, manual, privateTime };

    std::int64_t id = 0;  // 0 until stored
    double start = 0;     // seconds since 1970 (UTC)
    double end = 0;
    std::optional<QString> bundleID;  // absent for manual time
    QString appName;
    std::optional<QString> title;
    std::optional<QString> domain;
    Kind kind = Kind::app;
    std::optional<QString> path;
    std::optional<QString> url;
    std::optional<QString> device;  // the machine that recorded it

    // "Inactif" for idle time, "Privé" for private time, else the domain, else the application name.
    QString label() const;
    double seconds() const { return end > start ? end - start : 0; }

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(const QString& raw);

    bool operator==(const Activity&) const = default;
};

// The time of one application within a span.
struct AppTotal {
    QString appName;
    std::optional<QString> bundleID;
    double seconds = 0;
    bool operator==(const AppTotal&) const = default;
};
