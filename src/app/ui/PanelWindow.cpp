#include "app/ui/PanelWindow.h"

#include "app/ui/Shapes.h"
#include "app/ui/Theme.h"
#include "platform/linux/X11WindowState.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
constexpr int shadowRoom = 18;
}

PanelWindow::PanelWindow(QWidget* content, QSize minimum, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint),
      content_(content), minimum_(minimum), onClose_(std::move(onClose)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Orvalie"));
    margin_ = prepareTranslucency(this);
    // The content draws inside the frame; the frame paints the background.
    content_->setProperty("panelFramed", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin_, margin_, margin_, margin_);
    layout->addWidget(content_);
}

void PanelWindow::present() {
    content_->ensurePolished();
    if (QLayout* l = content_->layout())
        l->activate();
    int height = minimum_.height();
    const int width = std::max(minimum_.width(), content_->minimumSizeHint().width());
    if (content_->hasHeightForWidth())
        height = std::max(height, content_->heightForWidth(width));
    else if (QLayout* l = content_->layout(); l && l->hasHeightForWidth())
        height = std::max(height, l->totalHeightForWidth(width));
    height = std::max(height, content_->sizeHint().height());
    const QSize frame(width, height);
    content_->setFixedSize(frame);
    setFixedSize(frame + QSize(2 * margin_, 2 * margin_));
    if (margin_ == 0)
        shapeWithoutTranslucency(this);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect where = geometry();
        where.moveCenter(screen->availableGeometry().center());
        move(where.topLeft());
    }
    if (onX11()) {
        X11WindowState::skipTaskbarAndPager(winId(), false);
        if (allWorkspaces_)
            X11WindowState::showOnAllDesktops(winId(), false);
    }
    show();
    raise();
    if (onX11()) {
        X11WindowState::skipTaskbarAndPager(winId(), true);
        if (allWorkspaces_)
            X11WindowState::showOnAllDesktops(winId(), true);
    }
}

void PanelWindow::mousePressEvent(QMouseEvent* event) {
    if (!movable_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Where the window system moves windows itself (Wayland), it does the drag;
    // on X11 the window follows the pointer, which every window manager honours.
    if (!onX11() && windowHandle() && windowHandle()->startSystemMove())
        return;
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void PanelWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragOffset_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
}

void PanelWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragOffset_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragOffset_.reset();
    event->accept();
}

int PanelWindow::prepareTranslucency(QWidget* window) {
    // A shadow needs a compositor to blend it; without one the window is the frame.
    if (!onX11() || !X11WindowState::compositorRunning())
        return 0;
    window->setAttribute(Qt::WA_TranslucentBackground);
    return shadowRoom;
}

void PanelWindow::shapeWithoutTranslucency(QWidget* window) {
    // The rounded corners come from the window's shape.
    QBitmap mask(window->size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    p.drawPath(Shapes::continuousRect(QRectF(window->rect()), radius));
    p.end();
    window->setMask(mask);
}

void PanelWindow::paintFrame(QPainter& p, const QRect& windowRect, int margin, const QColor& fill) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(windowRect.adjusted(margin, margin, -margin, -margin)).adjusted(0.5, 0.5, -0.5, -0.5);
    if (margin > 0) {
        // A soft shadow: rings fading outwards, a little lower than the frame.
        p.setPen(Qt::NoPen);
        for (int i = margin; i > 0; --i) {
            const double fade = 1.0 - double(i) / margin;
            p.setBrush(QColor(0, 0, 0, int(2 + 16 * fade * fade)));
            p.drawPath(Shapes::continuousRect(frame.adjusted(-i, -i + 3, i, i + 3), radius + i));
        }
    }
    const QPainterPath shape = Shapes::continuousRect(frame, radius);
    p.fillPath(shape, fill);
    p.setPen(QPen(Theme::border.color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void PanelWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFrame(p, rect(), margin_, Theme::window.color());
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    // The owner closes the window when what it shows is over; a close from the
    // window manager is the panel's own dismiss.
    event->ignore();
    if (onClose_)
        onClose_();
}
