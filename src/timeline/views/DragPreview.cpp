#include "timeline/views/DragPreview.h"

#include "app/ui/Fonts.h"
#include "app/ui/Theme.h"
#include "timeline/BlockStyle.h"
#include "timeline/views/BlockColours.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double dot = 9;
constexpr double spacing = 8;
constexpr double insetX = 12;
constexpr double insetY = 8;
QFont titleFont() { return Fonts::ui(13, QFont::DemiBold); }
QFont timeFont() { return Fonts::ui(12); }
}

DragPreview::DragPreview(Block block, QWidget* parent) : QWidget(parent), block_(std::move(block)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QString DragPreview::title() const { return BlockStyle::title(block_); }

QString DragPreview::timeText() const { return BlockStyle::timeLine(block_); }

QSize DragPreview::sizeHint() const {
    const QFontMetricsF tf(titleFont()), sf(timeFont());
    const double w = insetX + dot + spacing + tf.horizontalAdvance(title()) + spacing +
                     sf.horizontalAdvance(timeText()) + insetX;
    const double h = std::max({dot, tf.height(), sf.height()}) + 2 * insetY;
    return QSizeF(w, h).toSize() + QSize(1, 1);
}

void DragPreview::paint(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(sizeHint())).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2;
    p.setBrush(Theme::card.color());
    QColor outline = BlockColours::strong(block_);
    outline.setAlphaF(outline.alphaF() * 0.5);
    p.setPen(QPen(outline, 1));
    p.drawRoundedRect(r, radius, radius);

    double x = insetX;
    const double mid = r.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(BlockColours::strong(block_));
    p.drawEllipse(QRectF(x, mid - dot / 2, dot, dot));
    x += dot + spacing;

    p.setFont(titleFont());
    p.setPen(Theme::primaryText());
    const double tw = QFontMetricsF(titleFont()).horizontalAdvance(title());
    p.drawText(QRectF(x, 0, tw + 1, r.height() + 1), Qt::AlignVCenter | Qt::AlignLeft, title());
    x += tw + spacing;

    p.setFont(timeFont());
    p.setPen(Theme::secondaryText());
    p.drawText(QRectF(x, 0, QFontMetricsF(timeFont()).horizontalAdvance(timeText()) + 1, r.height() + 1),
               Qt::AlignVCenter | Qt::AlignLeft, timeText());
}

void DragPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p);
}

QPixmap DragPreview::pixmap(const Block& block, double devicePixelRatio) {
    const DragPreview preview(block);
    const QSize size = preview.sizeHint();
    QPixmap pix(size * devicePixelRatio);
    pix.setDevicePixelRatio(devicePixelRatio);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    preview.paint(p);
    return pix;
}
