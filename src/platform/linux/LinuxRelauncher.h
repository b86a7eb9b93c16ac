#pragma once
#include "platform/Relauncher.h"

// Starts the program's own executable again, directly (no shell). The new
// process is told which one it replaces so it can wait for it to end.
class LinuxRelauncher final : public Relauncher {
public:
    bool relaunch(const QStringList& arguments) override;

    static constexpr const char* predecessorVariable = "ORVALIE_RELAUNCHED_FROM";
    // In the new process: waits (at most `limitSeconds`) until the process that
    // relaunched it has ended, so two copies never share the data at once.
    static void waitForPredecessor(double limitSeconds = 5.0);
};
