#include "app/ui/SoftButton.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

QSizeF SoftButtonStyle::sizeFor(const QString& label) const {
    const QFontMetricsF m(Fonts::ui(fontSize, QFont::DemiBold));
    const double symbolWidth = symbol.isEmpty() ? 0 : fontSize * 1.2 + symbolGap;
    return QSizeF(m.horizontalAdvance(label) + symbolWidth + 2 * paddingX, m.height() + 2 * paddingY);
}

void SoftButtonStyle::paint(QPainter& p, const QRectF& rect, const QString& label, bool pressed) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(p.opacity() * (pressed ? pressedOpacity : 1.0));
    const QPainterPath shape = Shapes::continuousRect(rect, radius);
    if (prominent)
        p.fillPath(shape, Theme::vospelGradient(rect));
    else
        p.fillPath(shape, Theme::subtle.color());
    const QFont font = Fonts::ui(fontSize, QFont::DemiBold);
    const QColor ink = prominent ? QColor(Qt::white) : Theme::primaryText();
    p.setFont(font);
    p.setPen(ink);
    if (symbol.isEmpty()) {
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label);
    } else {
        // Symbol and label centred together.
        const double side = fontSize * 1.2;
        const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
        const double left = rect.center().x() - (side + symbolGap + textWidth) / 2;
        Symbols::paint(p, QRectF(left, rect.center().y() - side / 2, side, side), symbol, ink, fontSize * 0.85);
        p.setPen(ink);
        p.setFont(font);
        p.drawText(QRectF(left + side + symbolGap, rect.top(), textWidth + 1, rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
    p.restore();
}

SoftButton::SoftButton(const QString& label, bool prominent, QWidget* parent) : QAbstractButton(parent) {
    style_.prominent = prominent;
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void SoftButton::setProminent(bool prominent) {
    style_.prominent = prominent;
    update();
}

void SoftButton::setSymbol(const QString& symbol) {
    style_.symbol = symbol;
    updateGeometry();
    update();
}

namespace {

// Without a symbol, the button's icon (setIcon) takes the symbol's place.
QRectF iconBox(const QRectF& rect, const QString& label) {
    const double side = SoftButtonStyle::fontSize * 1.2;
    const double textWidth =
        QFontMetricsF(Fonts::ui(SoftButtonStyle::fontSize, QFont::DemiBold)).horizontalAdvance(label);
    const double left = rect.center().x() - (side + SoftButtonStyle::symbolGap + textWidth) / 2;
    return QRectF(left, rect.center().y() - side / 2, side, side);
}

}

QSize SoftButton::sizeHint() const {
    SoftButtonStyle style = style_;
    if (style.symbol.isEmpty() && !icon().isNull())
        style.symbol = QStringLiteral("icon");  // any name: the room of a symbol
    const QSizeF s = style.sizeFor(text());
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void SoftButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    if (style_.symbol.isEmpty() && !icon().isNull()) {
        // The label moved aside by the icon's width, then the icon in its place.
        const QRectF box = iconBox(QRectF(rect()), text());
        p.save();
        p.setOpacity(p.opacity() * (isDown() ? SoftButtonStyle::pressedOpacity : 1.0));
        style_.paint(p, QRectF(rect()), QString(), false);
        p.setFont(Fonts::ui(SoftButtonStyle::fontSize, QFont::DemiBold));
        p.setPen(style_.prominent ? QColor(Qt::white) : Theme::primaryText());
        p.drawText(QRectF(box.right() + SoftButtonStyle::symbolGap, rect().top(), width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        icon().paint(&p, box.toAlignedRect());
        p.restore();
    } else {
        style_.paint(p, QRectF(rect()), text(), isDown());
    }
    if (hasFocus())
        Shapes::paintFocusRing(p, QRectF(rect()), SoftButtonStyle::radius);
}
