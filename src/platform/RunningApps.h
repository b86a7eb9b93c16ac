#pragma once
#include "platform/Availability.h"

#include <QString>
#include <vector>

// An application with a window on the taskbar, named as the recorder records it.
struct RunningApp {
    QString identifier;  // the same identifier capture stores for its windows
    QString name;
    bool operator==(const RunningApp&) const = default;
};

// The applications the user has open, for menus that offer "an application I use".
class RunningApps {
public:
    virtual ~RunningApps() = default;
    virtual Availability availability() const = 0;
    // One entry per identifier, sorted by name (locale-aware, case-insensitive);
    // empty when unavailable.
    virtual std::vector<RunningApp> list() = 0;

    // Sorts and removes repeated identifiers, keeping the first of each.
    static std::vector<RunningApp> ordered(std::vector<RunningApp> apps);
};
