#pragma once
#include "platform/AppLocator.h"
#include "platform/linux/AppResolver.h"

// Installed applications from the desktop entries. An identifier of the
// built-in lists finds the Linux applications the known-app table maps to it.
class LinuxAppLocator final : public AppLocator {
public:
    explicit LinuxAppLocator(AppResolver& resolver, QStringList dataDirs = DesktopEntries::dataDirs())
        : resolver_(resolver), dataDirs_(std::move(dataDirs)) {}

    bool isInstalled(const QString& appId) override { return entry(appId) != nullptr; }
    std::optional<QString> displayName(const QString& appId) override;
    std::optional<QString> iconPath(const QString& appId) override;

    // An icon name looked up in the hicolor theme and the pixmaps folders;
    // an absolute path is taken as it is when the file exists.
    static std::optional<QString> findIcon(const QString& icon, const QStringList& dataDirs);

private:
    const DesktopEntry* entry(const QString& appId);

    AppResolver& resolver_;
    QStringList dataDirs_;
};
