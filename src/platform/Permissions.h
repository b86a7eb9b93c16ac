#pragma once
#include <QString>

// The answer of a permission probe.
enum class PermissionState {
    granted,
    denied,
    notAsked,
    notRunning,  // the target application must run for the answer to be known
    unknown,
    unavailable,  // the service itself does not exist in this session
};

// Probes of what this program may read or drive.
class Permissions {
public:
    virtual ~Permissions() = default;
    // Whether the titles of other applications' windows may be read.
    virtual PermissionState accessibility() = 0;
    // Whether scripts may be sent to that application; `ask` lets the system
    // ask the user now. May block: call it off the main thread.
    virtual PermissionState automation(const QString& appId, bool ask) = 0;
    // Opens the system's settings page for that permission; false when there is none.
    virtual bool openPrivacyPane(const QString& anchor) = 0;
    // Why the probes answer `unavailable` (empty when they do not).
    virtual QString unavailableReason() const = 0;
};
