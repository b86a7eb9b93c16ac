#include "platform/linux/LinuxAppLocator.h"

#include "platform/linux/KnownApps.h"

#include <QDir>
#include <QFileInfo>

const DesktopEntry* LinuxAppLocator::entry(const QString& appId) {
    if (appId.isEmpty())
        return nullptr;
    const DesktopEntries& all = resolver_.entries();
    if (const DesktopEntry* e = all.byId(appId))
        return e;
    for (const QString& id : KnownApps::linuxIds(appId))
        if (const DesktopEntry* e = all.byId(id))
            return e;
    return nullptr;
}

std::optional<QString> LinuxAppLocator::displayName(const QString& appId) {
    const DesktopEntry* e = entry(appId);
    if (!e || e->name.isEmpty())
        return std::nullopt;
    return e->name;
}

std::optional<QString> LinuxAppLocator::iconPath(const QString& appId) {
    const DesktopEntry* e = entry(appId);
    if (!e || e->icon.isEmpty())
        return std::nullopt;
    return findIcon(e->icon, dataDirs_);
}

std::optional<QString> LinuxAppLocator::findIcon(const QString& icon, const QStringList& dataDirs) {
    if (icon.isEmpty())
        return std::nullopt;
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? std::optional<QString>(icon) : std::nullopt;
    if (icon.contains(QLatin1Char('/')))
        return std::nullopt;
    static const char* const sizes[] = {"scalable", "512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32"};
    static const char* const extensions[] = {".svg", ".png"};
    for (const QString& dir : dataDirs)
        for (const char* size : sizes)
            for (const char* ext : extensions) {
                const QString path = dir + QStringLiteral("/icons/hicolor/") + QLatin1String(size)
                    + QStringLiteral("/apps/") + icon + QLatin1String(ext);
                if (QFileInfo(path).isFile())
                    return path;
            }
    for (const QString& dir : dataDirs)
        for (const char* ext : {".svg", ".png", ".xpm"}) {
            const QString path = dir + QStringLiteral("/pixmaps/") + icon + QLatin1String(ext);
            if (QFileInfo(path).isFile())
                return path;
        }
    return std::nullopt;
}
