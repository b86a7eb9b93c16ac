#include "platform/linux/ReportedFrontWindow.h"

#include "platform/linux/AppResolver.h"

FrontFollower::Change FrontFollower::show(const std::optional<WindowReport>& front) {
    if (!front) {
        if (front_)
            left_ = front_->key;
        front_.reset();
        return Change::none;
    }
    left_.reset();
    const bool same = front_ && front_->key == front->key && front_->appId == front->appId && front_->pid == front->pid;
    front_ = front;
    return same ? Change::none : Change::activated;
}

FrontFollower::Change FrontFollower::closed(const QString& key) {
    if (!front_ && left_ == key) {
        left_.reset();
        return Change::closed;
    }
    if (!front_ || front_->key != key)
        return Change::none;
    front_.reset();
    return Change::closed;
}

ReportedFrontWindow::ReportedFrontWindow(AppResolver& resolver, std::function<Availability()> availability,
                                         ProcessFinder processOf, QObject* parent)
    : FrontWindow(parent), resolver_(resolver), availability_(std::move(availability)), processOf_(std::move(processOf)) {}

void ReportedFrontWindow::show(const std::optional<WindowReport>& front) { announce(follower_.show(front)); }

void ReportedFrontWindow::closed(const QString& key) {
    foundPids_.remove(key);
    announce(follower_.closed(key));
}

void ReportedFrontWindow::announce(FrontFollower::Change change) {
    if (change == FrontFollower::Change::closed) {
        Q_EMIT frontClosed();
    } else if (change == FrontFollower::Change::activated) {
        if (const std::optional<FrontApp> app = frontmost())
            Q_EMIT activated(*app);
    }
}

qint64 ReportedFrontWindow::pidOf(const WindowReport& window) {
    if (window.pid > 0 || !processOf_ || window.appId.isEmpty())
        return window.pid;
    // Looked for once per window: it walks the process table.
    const auto it = foundPids_.constFind(window.key);
    if (it != foundPids_.constEnd())
        return *it;
    if (foundPids_.size() > 256)
        foundPids_.clear();
    const qint64 pid = processOf_(window.appId);
    foundPids_.insert(window.key, pid);
    return pid;
}

std::optional<FrontApp> ReportedFrontWindow::frontmost() {
    const std::optional<WindowReport>& front = follower_.front();
    if (!front)
        return std::nullopt;
    FrontApp app;
    app.pid = pidOf(*front);
    app.windowTitle = front->title;
    app.window = front->key;
    std::optional<WindowClass> wmClass;
    if (!front->appId.isEmpty()) {
        wmClass = WindowClass{front->appId, front->appId};
        app.windowClass = front->appId;
    }
    const ResolvedApp resolved = resolver_.resolveWindow(wmClass, app.pid);
    app.appId = resolved.appId;
    app.displayName = resolved.displayName;
    return app;
}

std::optional<QString> ReportedFrontWindow::focusedWindowTitle(qint64 pid) {
    const std::optional<WindowReport>& front = follower_.front();
    // Only the front window's focus is visible; another process's is unknown.
    if (!front || pidOf(*front) != pid)
        return std::nullopt;
    return front->title;
}

std::vector<RunningApp> ReportedRunningApps::list() {
    std::vector<RunningApp> apps;
    if (!availability_().available)
        return apps;
    for (const WindowReport& window : windows_()) {
        std::optional<WindowClass> wmClass;
        if (!window.appId.isEmpty())
            wmClass = WindowClass{window.appId, window.appId};
        const ResolvedApp app = resolver_.resolveWindow(wmClass, window.pid);
        if (!app.appId)
            continue;
        apps.push_back({*app.appId, app.displayName.value_or(*app.appId)});
    }
    return ordered(std::move(apps));
}
