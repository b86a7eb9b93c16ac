#include "app/MenuWindow.h"

#include "app/ui/PanelWindow.h"
#include "app/ui/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace MenuPlacement {

QPoint place(QSize window, QRect anchor, QRect available) {
    const int w = window.width(), h = window.height();
    int x = anchor.center().x() - w / 2;
    int y;
    if (anchor.center().y() < available.center().y())
        y = std::max(anchor.bottom() + 1, available.top()) + gap;
    else
        y = std::min(anchor.top(), available.bottom() + 1) - gap - h;
    // Wholly inside the available area; a window taller than it keeps its top visible.
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - w));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - h));
    return {x, y};
}

}

MenuWindow::MenuWindow(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), content_(content) {
    margin_ = PanelWindow::prepareTranslucency(this);
    content_->setProperty("panelFramed", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin_, margin_, margin_, margin_);
    // The window takes its content's size, growing and shrinking with it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content_);
    available_ = [](QPoint at) {
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    };
}

void MenuWindow::showAt(QRect anchor) {
    anchor_ = anchor;
    ensurePolished();
    if (QLayout* l = layout())
        l->activate();
    adjustSize();
    reposition();
    show();
    raise();
    activateWindow();
}

void MenuWindow::reposition() {
    const QRect area = available_ ? available_(anchor_.center()) : QRect();
    if (area.isEmpty())
        return;
    // The frame, not the shadow around it, is what must stay inside the area.
    const QPoint at = MenuPlacement::place(size() - QSize(2, 2) * margin_, anchor_, area);
    move(at - QPoint(margin_, margin_));
}

void MenuWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (margin_ == 0)
        PanelWindow::shapeWithoutTranslucency(this);
    if (event->oldSize().height() != event->size().height() && anchor_.isValid())
        reposition();
}

void MenuWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PanelWindow::paintFrame(p, rect(), margin_, Theme::card.color());
}
