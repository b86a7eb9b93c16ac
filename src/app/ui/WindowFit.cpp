#include "app/ui/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace WindowFit {

Fit inside(const QRect& wanted, QSize minimum, const QRect& area, const QMargins& frame) {
    if (!area.isValid())
        return {wanted, minimum};
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));
    const QSize lowest = minimum.boundedTo(room);
    const QSize size = wanted.size().boundedTo(room).expandedTo(lowest);
    QRect outer = QRect(wanted.topLeft(), size).marginsAdded(frame);
    // The right and bottom edges first, so that the left edge and the title bar win.
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    return {outer.marginsRemoved(frame), lowest};
}

Fit centred(QSize size, QPoint centre, QSize minimum, const QRect& area, const QMargins& frame) {
    const QSize fitted = inside(QRect(area.topLeft(), size), minimum, area, frame).content.size();
    QRect outer = QRect(QPoint(0, 0), fitted).marginsAdded(frame);
    outer.moveCenter(centre);
    return inside(outer.marginsRemoved(frame), minimum, area, frame);
}

namespace {

bool frameless(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen || type == Qt::Desktop;
}

QMargins marginsOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect own = window->geometry();
    return {own.left() - outer.left(), own.top() - outer.top(), outer.right() - own.right(),
            outer.bottom() - own.bottom()};
}

}

bool framed(const QWidget* window) {
    if (frameless(window))
        return true;
    // A frame still being made (smaller than the window) says nothing yet.
    const QRect outer = window->frameGeometry();
    return window->testAttribute(Qt::WA_WState_Created) && outer != window->geometry() &&
           outer.contains(window->geometry());
}

QMargins frameOf(const QWidget* window) {
    if (frameless(window))
        return {};
    if (framed(window))
        return marginsOf(window);
    // The same window manager frames the program's other windows alike.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !frameless(other) && framed(other))
            return marginsOf(other);
    return estimatedFrame;
}

QRect workAreaAt(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}

namespace {
constexpr int pollMs = 100;
// How long a window manager may take to frame a new window on a loaded machine.
constexpr qint64 frameWaitMs = 30000;
}

WindowPlacer::WindowPlacer(QWidget* window, QSize minimum)
    : QObject(window), window_(window), minimum_(minimum), fixed_(window->minimumSize() == window->maximumSize()) {
    window->installEventFilter(this);
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &WindowPlacer::placeOnceFramed);
}

void WindowPlacer::keep(const QRect& wanted) {
    wanted_ = wanted;
    centre_ = nullptr;
    place(true);
}

void WindowPlacer::centre(QSize size, QPoint centre) {
    centreBy(size, [centre] { return centre; });
}

void WindowPlacer::centreOn(QSize size, const QWidget* over) {
    const QPointer<const QWidget> guard(over);
    const QPoint first = over->frameGeometry().center();
    centreBy(size, [guard, first] { return guard ? guard->frameGeometry().center() : first; });
}

void WindowPlacer::centreBy(QSize size, std::function<QPoint()> centre) {
    wanted_ = QRect(QPoint(0, 0), size);
    centre_ = std::move(centre);
    place(true);
}

void WindowPlacer::place(bool first) {
    const QMargins frame = WindowFit::frameOf(window_);
    const QPoint centre = centre_ ? centre_() : wanted_.center();
    const QRect area = WindowFit::workAreaAt(centre);
    const WindowFit::Fit fit = centre_ ? WindowFit::centred(wanted_.size(), centre, minimum_, area, frame)
                                       : WindowFit::inside(wanted_, minimum_, area, frame);
    if (fixed_) {
        window_->setFixedSize(fit.content.size());
    } else {
        window_->setMinimumSize(fit.minimum);
        window_->resize(fit.content.size());
    }
    // Placed by its frame's corner: the title bar lands inside whatever frame the manager adds.
    window_->move(fit.content.topLeft() - QPoint(frame.left(), frame.top()));
    pending_ = first && !WindowFit::framed(window_);
    if (pending_) {
        since_.start();
        if (window_->isVisible())
            poll_.start();
    } else {
        poll_.stop();
    }
}

void WindowPlacer::placeOnceFramed() {
    if (!pending_ || !window_->isVisible())
        return;
    if (WindowFit::framed(window_)) {
        pending_ = false;
        poll_.stop();
        place(false);
    } else if (since_.elapsed() > frameWaitMs) {
        // A manager that frames nothing: the estimate stays.
        pending_ = false;
        poll_.stop();
    }
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && pending_) {
        switch (event->type()) {
        case QEvent::Show:
            // No event tells when the manager has framed the window: it is looked at until it has.
            since_.start();
            poll_.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            placeOnceFramed();
            break;
        default:
            break;
        }
    }
    return false;
}
