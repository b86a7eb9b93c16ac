#include "platform/Platform.h"

#include "platform/linux/LinuxPlatform.h"

#include <QCoreApplication>
#include <memory>

namespace {
Platform* replaced = nullptr;

std::unique_ptr<Platform>& systemPlatform() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

// The bus connections and the X connection end with the application object,
// while the event loop and Qt's D-Bus machinery still exist.
void releaseSystemPlatform() { systemPlatform().reset(); }
}

Platform& Platform::shared() {
    if (replaced)
        return *replaced;
    std::unique_ptr<Platform>& platform = systemPlatform();
    if (!platform) {
        platform = LinuxPlatform::create();
        qAddPostRoutine(releaseSystemPlatform);
    }
    return *platform;
}

void Platform::setShared(Platform* platform) { replaced = platform; }

DesktopExtension& Platform::desktopExtension() {
    static NoDesktopExtension none;
    return none;
}

WindowDetails& Platform::windowDetails() {
    static NoWindowDetails none;
    return none;
}
