#include "platform/Platform.h"

#include "platform/linux/LinuxPlatform.h"

#include <memory>

namespace {
Platform* replaced = nullptr;
}

Platform& Platform::shared() {
    if (replaced)
        return *replaced;
    static std::unique_ptr<Platform> system = LinuxPlatform::create();
    return *system;
}

void Platform::setShared(Platform* platform) { replaced = platform; }
