#include "app/ui/AccentCapsule.h"

#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

namespace AccentCapsule {

QSizeF size(const QString& text, double fontSize, double paddingX, double paddingY) {
    const QFontMetricsF m(Fonts::ui(fontSize, QFont::DemiBold));
    return QSizeF(m.horizontalAdvance(text) + 2 * paddingX, m.height() + 2 * paddingY);
}

void paint(QPainter& p, const QRectF& rect, const QRectF& textRect, const QString& text, const Accent& accent,
           double fontSize, bool centred) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::capsule(rect), accent.soft.color());
    const QFont font = Fonts::ui(fontSize, QFont::DemiBold);
    p.setFont(font);
    p.setPen(accent.strong.color());
    // A capsule given less than its text ends it in "…" rather than cut a letter.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, textRect.width());
    p.drawText(textRect, (centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    p.restore();
}

}
