#pragma once
#include "platform/FrontWindow.h"
#include "platform/IdleTime.h"

class AppResolver;
class QSocketNotifier;
class X11Connection;

// The front window of an X11 session (EWMH): the active window, its title,
// class and process; the window manager's root property change tells when
// another window becomes active.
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
    void readEvents();
    // Xlib may have read events off the socket during our own requests.
    void checkQueue();

    X11Connection& x_;
    AppResolver& resolver_;
    QSocketNotifier* notifier_;
    unsigned long lastActive_ = 0;
};

class X11IdleTime final : public IdleTime {
public:
    explicit X11IdleTime(X11Connection& connection) : x_(connection) {}
    double secondsSinceLastInput() override;
    Availability availability() const override;

private:
    X11Connection& x_;
};
