#include "app/MenuWidgets.h"

#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <algorithm>

ChipButton::ChipButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached with Tab, pressed with Space.
    setFocusPolicy(Qt::StrongFocus);
}

ChipButton* ChipButton::symbol(const QString& symbol, const QString& help, QWidget* parent) {
    auto* chip = new ChipButton(QString(), parent);
    chip->symbol_ = symbol;
    chip->setToolTip(help);
    chip->setAccessibleName(help);
    return chip;
}

QSize ChipButton::sizeHint() const {
    const QFontMetricsF metrics(Fonts::ui(12, QFont::DemiBold));
    const double w = symbol_.isEmpty() ? metrics.horizontalAdvance(text()) : 14;
    return {int(std::ceil(w + 16)), int(std::ceil(metrics.height() + 14))};
}

void ChipButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        p.setOpacity(0.7);
    p.fillPath(Shapes::continuousRect(QRectF(rect()), 9), Theme::subtle.color());
    if (hasFocus())
        Shapes::paintFocusRing(p, QRectF(rect()), 9);
    if (!symbol_.isEmpty()) {
        Symbols::paint(p, QRectF(rect()), symbol_, Theme::primaryText(), 12);
        return;
    }
    p.setFont(Fonts::ui(12, QFont::DemiBold));
    p.setPen(Theme::primaryText());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

MenuRow::MenuRow(const QString& symbol, const QString& title, std::function<void()> action, QWidget* parent)
    : QWidget(parent), symbol_(symbol), title_(title), action_(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
}

QSize MenuRow::sizeHint() const {
    const QFontMetricsF metrics(Fonts::ui(13, QFont::Medium));
    return {200, int(std::ceil(std::max(18.0, metrics.height()) + 12))};
}

void MenuRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse())
        p.fillPath(Shapes::continuousRect(QRectF(rect()), 8), Theme::subtle.color());
    if (hasFocus())
        Shapes::paintFocusRing(p, QRectF(rect()), 8);
    Symbols::paint(p, QRectF(8, (height() - 18) / 2.0, 18, 18), symbol_, Theme::primaryText(), 13);
    p.setFont(Fonts::ui(13, QFont::Medium));
    p.setPen(Theme::primaryText());
    p.drawText(QRectF(titleX, 0, width() - titleX - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, title_);
}

void MenuRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void MenuRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void MenuRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

MenuDivider::MenuDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MenuDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::border.color());
}
