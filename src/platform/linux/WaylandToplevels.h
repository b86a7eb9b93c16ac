#pragma once
#include "platform/linux/ReportedFrontWindow.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

// The toplevel windows a wlroots compositor lists (foreign toplevel
// management), apart from the protocol's wiring so the rules can be tested.
// A handle's title, app id and state arrive one by one and hold only once its
// "done" comes; the activated one is the front window.
class WaylandToplevels {
public:
    using Id = quint64;
    // The window now in front (none: nothing is), and a window closed.
    std::function<void(const std::optional<WindowReport>&)> onFront;
    std::function<void(const QString& key)> onClosed;

    void created(Id id);
    void title(Id id, const QString& title);
    void appId(Id id, const QString& appId);
    void activated(Id id, bool activated);
    void done(Id id);
    void closed(Id id);

    // The windows whose details came, in the order they were created.
    std::vector<WindowReport> windows() const;
    std::optional<WindowReport> front() const;

private:
    struct Toplevel {
        WindowReport shown;
        bool activated = false;
        bool complete = false;  // a first "done" came
        WindowReport pending;
        bool pendingActivated = false;
        quint64 order = 0;
    };
    QHash<Id, Toplevel> toplevels_;
    std::optional<Id> front_;
    quint64 created_ = 0;
};

// Idle time from a compositor's idle notifications, which only say that no
// input came for `timeout` and when input came back. The last input is known
// to within the timeout: while not idle it is at most that long ago.
class IdleWatch {
public:
    explicit IdleWatch(int timeoutMs) : timeoutMs_(timeoutMs) {}
    void idled(qint64 nowMs);
    void resumed(qint64 nowMs);
    double secondsSinceLastInput(qint64 nowMs) const;
    int timeoutMs() const { return timeoutMs_; }

private:
    int timeoutMs_;
    std::optional<qint64> idledAt_;
    std::optional<qint64> resumedAt_;
};
