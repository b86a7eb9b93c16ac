#include "platform/linux/LinuxPermissions.h"

#include "platform/linux/UnavailableServices.h"

PermissionState LinuxPermissions::accessibility() {
    return session_.available ? PermissionState::granted : PermissionState::unavailable;
}

PermissionState LinuxPermissions::automation(const QString&, bool) { return PermissionState::unavailable; }

QString LinuxPermissions::unavailableReason() const {
    return session_.available ? UnavailableScriptRunner::errorText() : session_.reason;
}
