#pragma once
#include "platform/Permissions.h"
#include "platform/linux/DisplaySession.h"

// X11 lets any client read window titles, so nothing needs granting there;
// no Linux application takes scripts, and Linux has no privacy panes.
class LinuxPermissions final : public Permissions {
public:
    explicit LinuxPermissions(Availability session) : session_(std::move(session)) {}
    PermissionState accessibility() override;
    PermissionState automation(const QString& appId, bool ask) override;
    bool openPrivacyPane(const QString&) override { return false; }
    QString unavailableReason() const override;

private:
    Availability session_;
};
