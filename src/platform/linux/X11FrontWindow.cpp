#include "platform/linux/X11FrontWindow.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

X11FrontWindow::X11FrontWindow(X11Connection& connection, AppResolver& resolver, QObject* parent)
    : FrontWindow(parent),
      x_(connection),
      resolver_(resolver),
      notifier_(new QSocketNotifier(connection.fileDescriptor(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &X11FrontWindow::readEvents);
    x_.watchRoot();
    last_ = currentIdentity();
    x_.watchWindow(last_.window);
}

X11FrontWindow::~X11FrontWindow() = default;

X11FrontWindow::Identity X11FrontWindow::currentIdentity() {
    Identity id;
    const unsigned long window = x_.activeWindow();
    if (window == 0 || !x_.exists(window))
        return id;
    id.window = window;
    id.pid = static_cast<qint64>(x_.windowPid(window).value_or(0));
    id.wmClass = x_.windowClass(window);
    return id;
}

void X11FrontWindow::readEvents() {
    const X11Connection::Events events = x_.drainEvents();
    if (!events.activeChanged && !events.watchedDestroyed)
        return;
    followFront(events.watchedDestroyed);
}

void X11FrontWindow::followFront(bool frontDestroyed) {
    // After a destruction the next window counts as new, even under the same id.
    if (frontDestroyed)
        last_ = Identity{};
    const Identity now = currentIdentity();
    if (now == last_) {
        checkQueue();
        if (frontDestroyed)
            Q_EMIT frontClosed();
        return;
    }
    last_ = now;
    x_.watchWindow(now.window);
    // The desktop took the focus: the tick sees that nothing is in front.
    if (now.window == 0) {
        checkQueue();
        return;
    }
    const std::optional<FrontApp> app = frontmost();
    if (app)
        Q_EMIT activated(*app);
}

void X11FrontWindow::checkQueue() {
    if (x_.hasQueuedEvents())
        QMetaObject::invokeMethod(this, &X11FrontWindow::readEvents, Qt::QueuedConnection);
}

std::optional<FrontApp> X11FrontWindow::frontmost() {
    const unsigned long window = x_.activeWindow();
    if (window == 0 || !x_.exists(window)) {
        checkQueue();
        return std::nullopt;
    }
    FrontApp app;
    if (const auto pid = x_.windowPid(window))
        app.pid = static_cast<qint64>(*pid);
    std::optional<WindowClass> wmClass;
    if (const auto c = x_.windowClass(window)) {
        wmClass = WindowClass{c->first, c->second};
        app.windowClass = c->first + QLatin1Char(' ') + c->second;
    }
    app.windowTitle = x_.title(window);
    checkQueue();
    const ResolvedApp resolved = resolver_.resolveWindow(wmClass, app.pid);
    app.appId = resolved.appId;
    app.displayName = resolved.displayName;
    return app;
}

std::optional<QString> X11FrontWindow::focusedWindowTitle(qint64 pid) {
    const unsigned long window = x_.activeWindow();
    if (window == 0)
        return std::nullopt;
    const auto windowPid = x_.windowPid(window);
    std::optional<QString> title;
    // Only the front window's focus is visible; another process's is unknown.
    if (static_cast<qint64>(windowPid.value_or(0)) == pid)
        title = x_.title(window);
    checkQueue();
    return title;
}

Availability X11FrontWindow::availability() const {
    if (x_.hasWindowManager())
        return Availability::yes();
    return Availability::no(QCoreApplication::translate(
        "Platform", "Le gestionnaire de fenêtres ne publie pas la fenêtre active (norme EWMH)."));
}

double X11IdleTime::secondsSinceLastInput() {
    const auto ms = x_.idleMilliseconds();
    return ms ? static_cast<double>(*ms) / 1000.0 : 0.0;
}

Availability X11IdleTime::availability() const {
    return const_cast<X11Connection&>(x_).idleMilliseconds()
        ? Availability::yes()
        : Availability::no(QCoreApplication::translate(
              "Platform", "L'affichage X11 ne donne pas le temps d'inactivité (extension MIT-SCREEN-SAVER absente)."));
}
