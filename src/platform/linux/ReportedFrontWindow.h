#pragma once
#include "platform/FrontWindow.h"
#include "platform/IdleTime.h"
#include "platform/RunningApps.h"

#include <QHash>
#include <functional>
#include <vector>

class AppResolver;

// A window as a Wayland compositor, its script or its extension reports it:
// Wayland gives a client no way to read other windows, so the desktop itself
// tells which one is in front.
struct WindowReport {
    QString key;    // tells one window from another for as long as it lives
    QString appId;  // the Wayland app id, or the window's resource class under KWin
    QString title;
    qint64 pid = 0;  // 0 where the compositor does not tell
    bool operator==(const WindowReport&) const = default;
};

// Follows the reported front window as the X11 form follows the active window:
// an activation is another window, another application or another process; a
// closed front window ends its row at once; nothing in front leaves the tick
// to see it.
class FrontFollower {
public:
    enum class Change { none, activated, closed };
    // The window now in front; none when nothing is (the desktop has the focus).
    Change show(const std::optional<WindowReport>& front);
    // That window is gone; it closes the row only when it was the front one,
    // or was until nothing took its place (compositors take the focus away
    // from a closing window before they say it closed).
    Change closed(const QString& key);
    const std::optional<WindowReport>& front() const { return front_; }

private:
    std::optional<WindowReport> front_;
    std::optional<QString> left_;  // the last front window, while nothing is in front
};

// The front-window service over reported windows. The sources (the wlroots
// toplevel list, the KWin script, the GNOME Shell extension) push what they
// learn; the application is found through the desktop entries as under X11.
class ReportedFrontWindow final : public FrontWindow {
    Q_OBJECT
public:
    // `processOf` finds the process behind an app id where the compositor
    // names none (empty: none is looked for).
    using ProcessFinder = std::function<qint64(const QString& appId)>;
    ReportedFrontWindow(AppResolver& resolver, std::function<Availability()> availability,
                        ProcessFinder processOf = {}, QObject* parent = nullptr);

    void show(const std::optional<WindowReport>& front);
    void closed(const QString& key);

    std::optional<FrontApp> frontmost() override;
    std::optional<QString> focusedWindowTitle(qint64 pid) override;
    std::optional<QString> focusedDocumentPath(qint64) override { return std::nullopt; }
    Availability availability() const override { return availability_(); }

private:
    void announce(FrontFollower::Change change);
    qint64 pidOf(const WindowReport& window);

    AppResolver& resolver_;
    std::function<Availability()> availability_;
    ProcessFinder processOf_;
    FrontFollower follower_;
    // Processes found for windows without one, by window key.
    QHash<QString, qint64> foundPids_;
};

// The applications of the reported windows, resolved as the front window is.
class ReportedRunningApps final : public RunningApps {
public:
    using Source = std::function<std::vector<WindowReport>()>;
    ReportedRunningApps(AppResolver& resolver, Source windows, std::function<Availability()> availability)
        : resolver_(resolver), windows_(std::move(windows)), availability_(std::move(availability)) {}
    Availability availability() const override { return availability_(); }
    std::vector<RunningApp> list() override;

private:
    AppResolver& resolver_;
    Source windows_;
    std::function<Availability()> availability_;
};

// Idle time read through whatever the desktop offers (idle notifications, a
// D-Bus idle monitor).
class ReportedIdleTime final : public IdleTime {
public:
    ReportedIdleTime(std::function<double()> seconds, std::function<Availability()> availability)
        : seconds_(std::move(seconds)), availability_(std::move(availability)) {}
    double secondsSinceLastInput() override { return availability_().available ? seconds_() : 0; }
    Availability availability() const override { return availability_(); }

private:
    std::function<double()> seconds_;
    std::function<Availability()> availability_;
};
