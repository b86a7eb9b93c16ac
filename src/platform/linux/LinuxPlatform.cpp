#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/LinuxAppLocator.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "platform/linux/LinuxRelauncher.h"
#include "platform/linux/UnavailableServices.h"
#include "platform/linux/XdgAutostart.h"

struct LinuxPlatform::Parts {
    LinuxProcessInfo processes;
    AppResolver resolver{processes};
};

LinuxPlatform::LinuxPlatform() : parts_(std::make_unique<Parts>()) {}

LinuxPlatform::~LinuxPlatform() = default;

std::unique_ptr<Platform> LinuxPlatform::create(const DisplaySession& session) {
    std::unique_ptr<LinuxPlatform> p(new LinuxPlatform);
    p->availability_ = session.availability();

    p->front_ = std::make_unique<UnavailableFrontWindow>(p->availability_);
    p->idle_ = std::make_unique<UnavailableIdleTime>(p->availability_);
    p->events_ = std::make_unique<QuietSystemEvents>(p->availability_);
    p->holders_ = std::make_unique<NoDisplaySleepHolders>(p->availability_);

    p->scripts_ = std::make_unique<UnavailableScriptRunner>();
    p->processes_ = std::make_unique<LinuxProcessInfo>();
    p->apps_ = std::make_unique<LinuxAppLocator>(p->parts_->resolver);
    p->permissions_ = std::make_unique<LinuxPermissions>(p->availability_);
    p->relauncher_ = std::make_unique<LinuxRelauncher>();
    p->login_ = std::make_unique<XdgAutostart>();
    return p;
}
