#pragma once
#include "platform/FrontWindow.h"
#include "platform/IdleTime.h"

class AppResolver;
class QSocketNotifier;
class X11Connection;

// The front window of an X11 session (EWMH): the active window, its title,
// class and process. The window manager's root property change tells when
// another window may have become active, and the active window's own
// destruction when it closed. An activation is a change of window, of process
// or of class: some window managers leave a destroyed window named active, and
// the server may give its id to the next window. Losing the server makes the
// service unavailable, told through availabilityChanged() as soon as it is
// seen, so the open row ends at the loss.
class X11FrontWindow final : public FrontWindow {
    Q_OBJECT
public:
    X11FrontWindow(X11Connection& connection, AppResolver& resolver, QObject* parent = nullptr);
    ~X11FrontWindow() override;

    std::optional<FrontApp> frontmost() override;
    std::optional<QString> focusedWindowTitle(qint64 pid) override;
    std::optional<QString> focusedDocumentPath(qint64) override { return std::nullopt; }
    // Without an EWMH window manager no window is ever named active.
    Availability availability() const override;

private:
    // What tells one front window from another.
    struct Identity {
        unsigned long window = 0;  // 0: no window, or one that is gone
        qint64 pid = 0;
        std::optional<std::pair<QString, QString>> wmClass;
        bool operator==(const Identity&) const = default;
    };
    Identity currentIdentity();
    void readEvents();
    // Compares the front window with the last one seen and tells the listeners.
    void followFront(bool frontDestroyed);
    // Xlib may have read events off the socket during our own requests.
    void checkQueue();
    void connectionLost();

    X11Connection& x_;
    AppResolver& resolver_;
    QSocketNotifier* notifier_;
    Identity last_;
    bool lossTold_ = false;
};

class X11IdleTime final : public IdleTime {
public:
    explicit X11IdleTime(X11Connection& connection) : x_(connection) {}
    double secondsSinceLastInput() override;
    Availability availability() const override;

private:
    X11Connection& x_;
};
