#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/GnomeShellBridge.h"
#include "platform/linux/KWinScriptBridge.h"
#include "platform/linux/ReportedFrontWindow.h"
#include "platform/linux/WaylandClient.h"
#include "platform/linux/IdleInhibitors.h"
#include "platform/linux/LogindSystemEvents.h"
#include "platform/linux/LinuxAppLocator.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "platform/linux/LinuxRelauncher.h"
#include "platform/linux/LinuxWindowDetails.h"
#include "platform/linux/UnavailableServices.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11FrontWindow.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XdgAutostart.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QStandardPaths>

struct LinuxPlatform::Parts {
    LinuxProcessInfo processes;
    AppResolver resolver{processes};
    std::unique_ptr<X11Connection> x11;
    // Under Wayland: Orvalie's own connection, and the desktop's reporter.
    std::unique_ptr<WaylandClient> wayland;
    std::unique_ptr<KWinScriptBridge> kwin;
    std::unique_ptr<GnomeShellBridge> gnome;
    std::unique_ptr<DesktopExtension> extension;
};

LinuxPlatform::LinuxPlatform() : parts_(std::make_unique<Parts>()) {}

LinuxPlatform::~LinuxPlatform() {
    // The reporters speak to the front window, which goes first.
    parts_->kwin.reset();
    parts_->gnome.reset();
    parts_->wayland.reset();
}

WindowDetails& LinuxPlatform::windowDetails() {
    // Made on first use: a session that never records starts no watcher.
    if (!details_)
        details_ = std::make_unique<LinuxWindowDetails>();
    return *details_;
}

DesktopExtension& LinuxPlatform::desktopExtension() {
    return parts_->extension ? *parts_->extension : Platform::desktopExtension();
}

namespace {
Availability lost() {
    return Availability::no(QCoreApplication::translate("Platform", "La connexion au compositeur Wayland est perdue."));
}
Availability noIdle(const QString& desktop) {
    return Availability::no(
        QCoreApplication::translate("Platform", "%1 ne donne pas le temps d'inactivité aux applications.").arg(desktop));
}
bool onBus(const QDBusConnection& bus, const QString& name) {
    return bus.interface() && bus.interface()->isServiceRegistered(name).value();
}
}

bool LinuxPlatform::openWayland(const DisplaySession& session) {
    Parts& parts = *parts_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    parts.wayland = WaylandClient::connect(session.waylandDisplay);
    WaylandClient* wayland = parts.wayland.get();

    // wlroots compositors list their windows to any client.
    if (wayland && wayland->hasToplevels()) {
        auto alive = [wayland] { return wayland->alive() && wayland->hasToplevels() ? Availability::yes() : lost(); };
        auto* front = new ReportedFrontWindow(parts.resolver, alive, [this](const QString& appId) {
            return parts_->resolver.processOf(appId);
        });
        front_.reset(front);
        wayland->toplevels().onFront = [front](const std::optional<WindowReport>& w) { front->show(w); };
        wayland->toplevels().onClosed = [front](const QString& key) { front->closed(key); };
        if (const auto shown = wayland->toplevels().front())
            front->show(shown);
        running_ = std::make_unique<ReportedRunningApps>(parts.resolver, [wayland] { return wayland->toplevels().windows(); }, alive);
    } else if (onBus(bus, QStringLiteral("org.kde.KWin"))) {
        auto* front = new ReportedFrontWindow(parts.resolver, [this] { return parts_->kwin->availability(); });
        front_.reset(front);
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        parts.kwin = std::make_unique<KWinScriptBridge>(bus, *front, QDir(runtime).filePath(QStringLiteral("orvalie")));
        parts.kwin->start();
        KWinScriptBridge* kwin = parts.kwin.get();
        running_ = std::make_unique<ReportedRunningApps>(parts.resolver, [kwin] { return kwin->windows(); },
                                                         [kwin] { return kwin->availability(); });
    } else if (onBus(bus, QStringLiteral("org.gnome.Shell"))) {
        auto available = [this] { return parts_->gnome->availability(*parts_->extension); };
        auto* front = new ReportedFrontWindow(parts.resolver, available);
        front_.reset(front);
        parts.gnome = std::make_unique<GnomeShellBridge>(bus, *front);
        GnomeShellBridge* gnome = parts.gnome.get();
        QObject::connect(gnome, &GnomeShellBridge::answerChanged, front, &FrontWindow::availabilityChanged);
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QStringList systemDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        systemDirs.removeAll(dataHome);
        parts.extension = std::make_unique<GnomeShellExtension>(gnome, bus, dataHome, systemDirs);
        running_ = std::make_unique<ReportedRunningApps>(parts.resolver, [gnome] { return gnome->windows(); }, available);
        const bool monitor = gnome->hasIdleMonitor();
        idle_ = std::make_unique<ReportedIdleTime>([gnome] { return gnome->idleSeconds().value_or(0); },
                                                   [monitor] { return monitor ? Availability::yes() : noIdle(QStringLiteral("GNOME")); });
        return true;
    } else {
        return false;
    }
    // wlroots and KWin: idle notifications on the Wayland connection.
    if (wayland && wayland->hasIdle())
        idle_ = std::make_unique<ReportedIdleTime>([wayland] { return wayland->secondsSinceLastInput(); },
                                                   [wayland] { return wayland->alive() ? Availability::yes() : lost(); });
    else
        idle_ = std::make_unique<UnavailableIdleTime>(noIdle(session.desktop.isEmpty() ? QStringLiteral("Wayland") : session.desktop));
    return true;
}

std::unique_ptr<Platform> LinuxPlatform::create(const DisplaySession& session) {
    std::unique_ptr<LinuxPlatform> p(new LinuxPlatform);
    p->availability_ = session.availability();

    if (session.kind == DisplaySession::Kind::x11) {
        p->parts_->x11 = X11Connection::open(session.display);
        if (!p->parts_->x11)
            p->availability_ = Availability::no(
                QCoreApplication::translate("Platform", "Impossible de se connecter à l'affichage X11 %1.").arg(session.display));
    }
    if (session.kind == DisplaySession::Kind::wayland) {
        const bool opened = p->openWayland(session);
        const WaylandClient* wayland = p->parts_->wayland.get();
        p->availability_ = opened ? Availability::yes() : session.waylandWithoutWindows(wayland && wayland->hasIdle());
    }
    if (p->parts_->x11) {
        p->front_ = std::make_unique<X11FrontWindow>(*p->parts_->x11, p->parts_->resolver);
        p->idle_ = std::make_unique<X11IdleTime>(*p->parts_->x11);
        p->running_ = std::make_unique<X11RunningApps>(*p->parts_->x11, p->parts_->resolver);
    } else if (!p->front_) {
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
