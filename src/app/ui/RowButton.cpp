#include "app/ui/RowButton.h"

#include "app/ui/Appearance.h"
#include "app/ui/Shapes.h"
#include "app/ui/Theme.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

RowButton::RowButton(QWidget* content, std::function<void()> action, QWidget* parent)
    : QWidget(parent), content_(content), action_(std::move(action)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(content_);
    // The row is one button: clicks on the content reach it.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void RowButton::paintEvent(QPaintEvent*) {
    if (!hovering_ && !hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::continuousRect(QRectF(rect()), 8), Theme::subtle.color());
}

void RowButton::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void RowButton::leaveEvent(QEvent*) {
    hovering_ = false;
    pressed_ = false;
    update();
}

void RowButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void RowButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && action_)
        action_();
}

void RowButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        action_) {
        action_();
        return;
    }
    QWidget::keyPressEvent(event);
}

