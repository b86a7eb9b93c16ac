#pragma once
#include "platform/linux/WaylandToplevels.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

// Orvalie's own connection to the Wayland compositor, apart from the one Qt
// may hold for its windows: the toplevel list of wlroots compositors and the
// idle notifications (ext-idle-notify, else KDE's idle protocol). Its events
// are read on the main thread as they come.
class WaylandClient final : public QObject {
    Q_OBJECT
public:
    // Connects to that display (empty: $WAYLAND_DISPLAY); none when no
    // compositor answers.
    static std::unique_ptr<WaylandClient> connect(const QString& display = {});
    ~WaylandClient() override;

    bool hasToplevels() const { return toplevelManager_ != nullptr; }
    bool hasIdle() const { return idleNotification_ || kdeIdleTimeout_; }
    // Whether the compositor is still there.
    bool alive() const;
    WaylandToplevels& toplevels() { return toplevels_; }
    double secondsSinceLastInput();

    // How long without input before the compositor says so.
    static constexpr int idleTimeoutMs = 1000;

private:
    explicit WaylandClient(wl_display* display);
    void bindGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void watchIdle();
    void readEvents();
    void flush();

    friend struct WaylandListeners;
    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    ext_idle_notifier_v1* idleNotifier_ = nullptr;
    ext_idle_notification_v1* idleNotification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeIdleTimeout_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    WaylandToplevels toplevels_;
    IdleWatch idle_{idleTimeoutMs};
    QElapsedTimer clock_;
    bool failed_ = false;
};
