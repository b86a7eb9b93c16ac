#include "platform/linux/WaylandClient.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cstring>
#include <wayland-client.h>

Q_LOGGING_CATEGORY(logWayland, "orvalie.platform.wayland")

namespace {
WaylandToplevels::Id idOf(zwlr_foreign_toplevel_handle_v1* handle) { return reinterpret_cast<quintptr>(handle); }
}

// The protocol's callbacks, each handing its event to the client object.
struct WaylandListeners {
    static WaylandClient* client(void* data) { return static_cast<WaylandClient*>(data); }

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        client(data)->bindGlobal(registry, name, interface, version);
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}

    static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
        client(data)->toplevels_.created(idOf(handle));
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &handleListener, data);
    }
    static void finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
        // The compositor stopped listing windows: nothing is known in front any more.
        WaylandClient* c = client(data);
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
        c->toplevelManager_ = nullptr;
    }

    static void title(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* text) {
        client(data)->toplevels_.title(idOf(h), QString::fromUtf8(text));
    }
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1* h, const char* text) {
        client(data)->toplevels_.appId(idOf(h), QString::fromUtf8(text));
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1* h, wl_array* states) {
        bool active = false;
        const auto* items = static_cast<const uint32_t*>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            active = active || items[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        client(data)->toplevels_.activated(idOf(h), active);
    }
    static void done(void* data, zwlr_foreign_toplevel_handle_v1* h) { client(data)->toplevels_.done(idOf(h)); }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1* h) {
        client(data)->toplevels_.closed(idOf(h));
        zwlr_foreign_toplevel_handle_v1_destroy(h);
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    static void idled(void* data, ext_idle_notification_v1*) {
        WaylandClient* c = client(data);
        c->idle_.idled(c->clock_.elapsed());
    }
    static void resumed(void* data, ext_idle_notification_v1*) {
        WaylandClient* c = client(data);
        c->idle_.resumed(c->clock_.elapsed());
    }
    static void kdeIdle(void* data, org_kde_kwin_idle_timeout*) {
        WaylandClient* c = client(data);
        c->idle_.idled(c->clock_.elapsed());
    }
    static void kdeResumed(void* data, org_kde_kwin_idle_timeout*) {
        WaylandClient* c = client(data);
        c->idle_.resumed(c->clock_.elapsed());
    }

    static constexpr wl_registry_listener registryListener{global, globalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener managerListener{toplevel, finished};
    static constexpr zwlr_foreign_toplevel_handle_v1_listener handleListener{title, appId, outputEnter, outputLeave,
                                                                            state, done, closed, parent};
    static constexpr ext_idle_notification_v1_listener idleListener{idled, resumed};
    static constexpr org_kde_kwin_idle_timeout_listener kdeIdleListener{kdeIdle, kdeResumed};
};

std::unique_ptr<WaylandClient> WaylandClient::connect(const QString& name) {
    const QByteArray socket = QFile::encodeName(name);
    wl_display* display = wl_display_connect(name.isEmpty() ? nullptr : socket.constData());
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandClient> client(new WaylandClient(display));
    // The globals, then the first state of each listed window.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0)
        return nullptr;
    client->watchIdle();
    if (wl_display_roundtrip(display) < 0)
        return nullptr;
    qCInfo(logWayland, "Wayland : liste des fenêtres %s, inactivité %s", client->hasToplevels() ? "oui" : "non",
           client->idleNotification_ ? "ext-idle-notify" : client->kdeIdleTimeout_ ? "org_kde_kwin_idle" : "non");
    return client;
}

WaylandClient::WaylandClient(wl_display* display) : display_(display) {
    clock_.start();
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &WaylandListeners::registryListener, this);
    notifier_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, &WaylandClient::readEvents);
}

WaylandClient::~WaylandClient() {
    // Disconnecting frees every proxy on the compositor's side.
    wl_display_disconnect(display_);
}

void WaylandClient::bindGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !toplevelManager_) {
        toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min<uint32_t>(version, 3)));
        zwlr_foreign_toplevel_manager_v1_add_listener(toplevelManager_, &WaylandListeners::managerListener, this);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && !idleNotifier_) {
        idleNotifier_ = static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 && !kdeIdle_) {
        kdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
}

void WaylandClient::watchIdle() {
    if (!seat_)
        return;
    if (idleNotifier_) {
        idleNotification_ = ext_idle_notifier_v1_get_idle_notification(idleNotifier_, idleTimeoutMs, seat_);
        ext_idle_notification_v1_add_listener(idleNotification_, &WaylandListeners::idleListener, this);
    } else if (kdeIdle_) {
        kdeIdleTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, idleTimeoutMs);
        org_kde_kwin_idle_timeout_add_listener(kdeIdleTimeout_, &WaylandListeners::kdeIdleListener, this);
    }
}

bool WaylandClient::alive() const { return !failed_ && wl_display_get_error(display_) == 0; }

double WaylandClient::secondsSinceLastInput() {
    if (!alive() || !hasIdle())
        return 0;
    return idle_.secondsSinceLastInput(clock_.elapsed());
}

void WaylandClient::readEvents() {
    if (wl_display_prepare_read(display_) == 0) {
        if (wl_display_read_events(display_) < 0)
            failed_ = true;
    }
    if (wl_display_dispatch_pending(display_) < 0)
        failed_ = true;
    flush();
    if (!alive()) {
        // The compositor went away (or broke the connection): stop listening.
        notifier_->setEnabled(false);
        qCWarning(logWayland, "Wayland : connexion au compositeur perdue");
    }
}

void WaylandClient::flush() { wl_display_flush(display_); }
