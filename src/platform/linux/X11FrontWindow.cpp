#include "platform/linux/X11FrontWindow.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSocketNotifier>

Q_LOGGING_CATEGORY(logX11, "orvalie.platform.x11")

namespace {
Availability lostDisplay(const X11Connection& x) {
    return Availability::no(
        QCoreApplication::translate("Platform", "La connexion à l'affichage X11 %1 est perdue.").arg(x.displayName()));
}
}

X11FrontWindow::X11FrontWindow(X11Connection& connection, AppResolver& resolver, QObject* parent)
    : FrontWindow(parent),
      x_(connection),
      resolver_(resolver),
      notifier_(new QSocketNotifier(connection.fileDescriptor(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &X11FrontWindow::readEvents);
    // Met inside an Xlib call: the rest runs once that call is over.
    x_.setOnLost([this] { QMetaObject::invokeMethod(this, &X11FrontWindow::connectionLost, Qt::QueuedConnection); });
    x_.watchRoot();
    last_ = currentIdentity();
    x_.watchWindow(last_.window);
}

X11FrontWindow::~X11FrontWindow() { x_.setOnLost({}); }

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
    // Told at once: a toolkit on the same server may end the process right
    // after this read.
    if (x_.lost()) {
        connectionLost();
        return;
    }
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

void X11FrontWindow::connectionLost() {
    if (lossTold_)
        return;
    lossTold_ = true;
    // The socket stays readable at its end: nothing more is read from it.
    notifier_->setEnabled(false);
    qCWarning(logX11, "X11 : connexion à l'affichage %s perdue", qUtf8Printable(x_.displayName()));
    Q_EMIT availabilityChanged();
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
    app.window = QString::number(window);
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
    if (x_.lost())
        return lostDisplay(x_);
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
    if (x_.lost())
        return lostDisplay(x_);
    return const_cast<X11Connection&>(x_).idleMilliseconds()
        ? Availability::yes()
        : Availability::no(QCoreApplication::translate(
              "Platform", "L'affichage X11 ne donne pas le temps d'inactivité (extension MIT-SCREEN-SAVER absente)."));
}
