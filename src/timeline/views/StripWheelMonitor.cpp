#include "timeline/views/StripWheelMonitor.h"

#include "timeline/StripViewport.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace {
// One notch of a line-based wheel.
constexpr double notch = 120;
}

StripWheelMonitor::StripWheelMonitor(StripViewport* viewport, QObject* parent)
    : QObject(parent), viewport_(viewport) {}

StripWheelMonitor::~StripWheelMonitor() { stopListening(); }

void StripWheelMonitor::startListening() {
    if (listening_ || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    listening_ = true;
}

void StripWheelMonitor::stopListening() {
    if (listening_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    listening_ = false;
}

bool StripWheelMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !viewport_)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    StripViewport::Wheel w;
    // Touchpads report points; wheels report eighths of a degree, 120 a notch (one line).
    if (!wheel->pixelDelta().isNull()) {
        w.precise = true;
        w.dx = wheel->pixelDelta().x();
        w.dy = wheel->pixelDelta().y();
    } else {
        w.dx = wheel->angleDelta().x() / notch;
        w.dy = wheel->angleDelta().y() / notch;
    }
    const auto pan = viewport_->wheelPan(w);
    if (!pan)
        return false;
    viewport_->pan(*pan);
    event->accept();
    return true;
}
