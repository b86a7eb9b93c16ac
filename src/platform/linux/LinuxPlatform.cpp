#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/IdleInhibitors.h"
#include "platform/linux/LogindSystemEvents.h"
#include "platform/linux/LinuxAppLocator.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "platform/linux/LinuxRelauncher.h"
#include "platform/linux/UnavailableServices.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11FrontWindow.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XdgAutostart.h"

#include <QCoreApplication>

struct LinuxPlatform::Parts {
    LinuxProcessInfo processes;
    AppResolver resolver{processes};
    std::unique_ptr<X11Connection> x11;
};

LinuxPlatform::LinuxPlatform() : parts_(std::make_unique<Parts>()) {}

LinuxPlatform::~LinuxPlatform() = default;

std::unique_ptr<Platform> LinuxPlatform::create(const DisplaySession& session) {
    std::unique_ptr<LinuxPlatform> p(new LinuxPlatform);
    p->availability_ = session.availability();

    if (session.kind == DisplaySession::Kind::x11) {
        p->parts_->x11 = X11Connection::open(session.display);
        if (!p->parts_->x11)
            p->availability_ = Availability::no(
                QCoreApplication::translate("Platform", "Impossible de se connecter à l'affichage X11 %1.").arg(session.display));
    }
    if (p->parts_->x11) {
        p->front_ = std::make_unique<X11FrontWindow>(*p->parts_->x11, p->parts_->resolver);
        p->idle_ = std::make_unique<X11IdleTime>(*p->parts_->x11);
        p->running_ = std::make_unique<X11RunningApps>(*p->parts_->x11, p->parts_->resolver);
    } else {
        p->running_ = std::make_unique<UnavailableRunningApps>(p->availability_);
        p->front_ = std::make_unique<UnavailableFrontWindow>(p->availability_);
        p->idle_ = std::make_unique<UnavailableIdleTime>(p->availability_);
    }
    // Sleep, lock and inhibitors do not depend on the window system.
    p->events_ = std::make_unique<LogindSystemEvents>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    p->holders_ = std::make_unique<IdleInhibitors>(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                                   p->parts_->resolver, QCoreApplication::applicationPid());

    p->scripts_ = std::make_unique<UnavailableScriptRunner>();
    p->processes_ = std::make_unique<LinuxProcessInfo>();
    p->apps_ = std::make_unique<LinuxAppLocator>(p->parts_->resolver);
    p->permissions_ = std::make_unique<LinuxPermissions>(p->availability_);
    p->relauncher_ = std::make_unique<LinuxRelauncher>();
    p->login_ = std::make_unique<XdgAutostart>();
    return p;
}

Availability LinuxPlatform::availability() const {
    // The window manager may start after this program (both open at login).
    if (availability_.available)
        return front_->availability();
    return availability_;
}
