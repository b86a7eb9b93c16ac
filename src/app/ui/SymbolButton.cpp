#include "app/ui/SymbolButton.h"

#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QPainter>
#include <cmath>

SymbolButton::SymbolButton(const QString& symbol, double size, std::function<QColor()> color, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), size_(size), color_(std::move(color)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize SymbolButton::sizeHint() const {
    const int side = int(std::ceil(size_ * 1.2));
    return QSize(side, side);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = color_();
    if (isDown())
        c.setAlphaF(c.alphaF() * 0.6);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    Symbols::paint(p, QRectF(rect()), symbol_, c, size_);
}
