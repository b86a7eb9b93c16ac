#pragma once
#include <QString>

// Whether a platform service works in this session, and if not, why (a French
// text the settings can show as it is).
struct Availability {
    bool available = true;
    QString reason;

    static Availability yes() { return {}; }
    static Availability no(const QString& why) { return {false, why}; }
    bool operator==(const Availability&) const = default;
};
