#include "app/ui/Logo.h"

#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace LogoColors {
QColor vospelTop() { return QColor(0xE4, 0x42, 0x6A); }
QColor vospelBottom() { return QColor(0xB5, 0x1E, 0x4B); }
QColor mint() { return QColor(0x98, 0xE2, 0xBE); }
}

namespace {

// The mark's fixed points, as fractions of its side.
const QPointF stemStart(0.489, 0.43), stemControl(0.5, 0.25), stemEnd(0.62, 0.215);
const QPointF face(0.476, 0.625), minuteTip(0.585, 0.528), hourTip(0.396, 0.585);
constexpr double fruitRadius = 0.207, dotRadius = 0.047 / 2;
constexpr double stemWidth = 0.026, handsWidth = 0.019;
constexpr double leafWidth = 0.25, leafHeight = 0.125, leafAngle = -17;
const QPointF leafCentre(0.68, 0.208);

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QPainterPath handsPath(const QPointF& origin, double s) {
    const auto at = [&](const QPointF& f) { return origin + f * s; };
    QPainterPath path;
    path.moveTo(at(face));
    path.lineTo(at(minuteTip));
    path.moveTo(at(face));
    path.lineTo(at(hourTip));
    return path;
}

// The leaf in its own frame r; it bulges past the frame above and below.
QPainterPath leafPath(const QRectF& r) {
    const double w = r.width(), h = r.height();
    const QPointF start(r.left(), r.center().y() + 0.12 * h);
    QPainterPath path(start);
    path.quadTo(QPointF(r.left() + 0.35 * w, r.top() - 0.25 * h), QPointF(r.right(), r.top() + 0.12 * h));
    path.quadTo(QPointF(r.left() + 0.70 * w, r.bottom() + 0.35 * h), start);
    path.closeSubpath();
    return path;
}

// Three box blurs in each direction come close to a Gaussian of deviation sigma.
void blurAlpha(QImage& image, double sigma) {
    if (sigma < 0.5)
        return;
    const int w = image.width(), h = image.height();
    const int radius = std::max(1, int(std::lround((std::sqrt(12.0 * sigma * sigma / 3 + 1) - 1) / 2)));
    std::vector<int> alpha(size_t(w) * h), tmp(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    const auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        const int span = 2 * radius + 1;
        for (int l = 0; l < lines; ++l) {
            const auto idx = [&](int i) { return horizontal ? size_t(l) * w + i : size_t(i) * w + l; };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? from[idx(i)] : 0;
            for (int i = 0; i < length; ++i) {
                to[idx(i)] = sum / span;
                const int out = i - radius, in = i + radius + 1;
                if (out >= 0)
                    sum -= from[idx(out)];
                if (in < length)
                    sum += from[idx(in)];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(alpha, tmp, true);
        pass(tmp, alpha, false);
    }
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
    }
}

}

// ---- VospelMark --------------------------------------------------------------

VospelMark::VospelMark(double size, const QColor& fruit, const QColor& hands, const QColor& leaf, QWidget* parent)
    : QWidget(parent), size_(size), fruit_(fruit), hands_(hands), leaf_(leaf) {
    setFixedSize(sizeHint());
}

QSize VospelMark::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void VospelMark::paint(QPainter& p, const QPointF& origin, double s, const QColor& fruit, const QColor& hands,
                       const QColor& leaf) {
    const auto at = [&](const QPointF& f) { return origin + f * s; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath stem(at(stemStart));
    stem.quadTo(at(stemControl), at(stemEnd));
    p.strokePath(stem, strokePen(fruit, stemWidth * s));

    p.save();
    p.translate(at(leafCentre));
    p.rotate(leafAngle);
    const QRectF frame(-leafWidth * s / 2, -leafHeight * s / 2, leafWidth * s, leafHeight * s);
    p.fillPath(leafPath(frame), leaf);
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(fruit);
    p.drawEllipse(at(face), fruitRadius * s, fruitRadius * s);

    p.strokePath(handsPath(origin, s), strokePen(hands, handsWidth * s));
    p.setPen(Qt::NoPen);
    p.setBrush(hands);
    p.drawEllipse(at(face), dotRadius * s, dotRadius * s);
    p.restore();
}

void VospelMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double s = size_;
    paint(p, QPointF((width() - s) / 2, (height() - s) / 2), s, fruit_, hands_, leaf_);
}

// ---- LogoView ----------------------------------------------------------------

LogoView::Geometry LogoView::geometry(double size, bool iconPadding) {
    Geometry g;
    g.tile = iconPadding ? size * 0.8 : size;
    g.radius = g.tile * 0.225;
    g.inset = (size - g.tile) / 2;
    g.shadowOpacity = iconPadding ? 0.2 : 0;
    g.shadowBlur = size * 0.02;
    g.shadowOffset = size * 0.012;
    return g;
}

LogoView::LogoView(double size, bool iconPadding, QWidget* parent)
    : QWidget(parent), size_(size), iconPadding_(iconPadding) {
    setFixedSize(sizeHint());
}

QSize LogoView::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void LogoView::paint(QPainter& p, double size, bool iconPadding) {
    const Geometry g = geometry(size, iconPadding);
    const QRectF tile(g.inset, g.inset, g.tile, g.tile);
    const QPainterPath shape = Shapes::continuousRect(tile, g.radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    if (g.shadowOpacity > 0) {
        // The shadow is the tile's silhouette, blurred, on a layer at the painter's resolution.
        const double scale = std::sqrt(std::abs(p.worldTransform().determinant())) *
                             (p.device() ? p.device()->devicePixelRatioF() : 1.0);
        const int side = std::max(1, int(std::ceil(size * scale)));
        QImage layer(side, side, QImage::Format_ARGB32);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.scale(scale, scale);
            lp.translate(0, g.shadowOffset);
            lp.fillPath(shape, Qt::black);
        }
        blurAlpha(layer, g.shadowBlur / 2 * scale);
        p.save();
        p.setOpacity(g.shadowOpacity);
        p.drawImage(QRectF(0, 0, size, size), layer);
        p.restore();
    }

    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, LogoColors::vospelTop());
    gradient.setColorAt(1, LogoColors::vospelBottom());
    p.fillPath(shape, gradient);
    VospelMark::paint(p, tile.topLeft(), g.tile, Qt::white, LogoColors::vospelBottom(), LogoColors::mint());
    p.restore();
}

QImage LogoView::render(double size, bool iconPadding, double scale) {
    const int side = int(std::lround(size * scale));
    if (side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    paint(p, size, iconPadding);
    p.end();
    return image;
}

void LogoView::paintEvent(QPaintEvent*) {
    const double dpr = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != dpr) {
        cache_ = render(size_, iconPadding_, dpr);
        cache_.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawImage(QPointF((width() - size_) / 2, (height() - size_) / 2), cache_);
}

// ---- MenuBarGlyph ------------------------------------------------------------

namespace MenuBarGlyph {
namespace {
constexpr double side = 18;

QImage renderGlyph() {
    constexpr double scale = 2;
    const double s = side / 0.76;
    QImage image(int(side * scale), int(side * scale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        // Fall back to the plain clock symbol.
        QImage fallback = Symbols::pixmap(QStringLiteral("clock"), 15, Qt::black, scale).toImage();
        fallback.setDevicePixelRatio(scale);
        return fallback;
    }
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // The s x s mark centred in the 18-point square, nudged left and down.
    const QPointF origin((side - s) / 2 - 0.035 * s, (side - s) / 2 + 0.02 * s);
    VospelMark::paint(p, origin, s, Qt::black, Qt::black, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.strokePath(handsPath(origin, s), strokePen(Qt::black, 1.7));
    p.end();
    image.setDevicePixelRatio(scale);
    return image;
}
}

const QImage& image() {
    static const QImage glyph = renderGlyph();
    return glyph;
}

QImage trayImage(int pixels) {
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (out.isNull())
        return out;
    // The glyph's shape at this size, then a dark rim grown around it and the light
    // glyph on top: the rim also fills the cut-out hands, so they read as dark lines.
    const QImage shape = image().scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto tinted = [&shape](const QColor& color) {
        QImage layer = shape.copy();
        layer.setDevicePixelRatio(1);
        QPainter p(&layer);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(layer.rect(), color);
        return layer;
    };
    const QImage rim = tinted(trayRim);
    const double radius = std::max(1.0, pixels / 18.0);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        p.drawImage(QPointF(radius * std::cos(angle), radius * std::sin(angle)), rim);
    }
    // The light mark over the rim, its hands drawn in the rim's colour at the cut-out's width.
    p.scale(pixels / side, pixels / side);
    const double s = side / 0.76;
    const QPointF origin((side - s) / 2 - 0.035 * s, (side - s) / 2 + 0.02 * s);
    p.setClipRect(QRectF(0, 0, side, side));
    VospelMark::paint(p, origin, s, trayFill, trayFill, trayFill);
    p.strokePath(handsPath(origin, s), strokePen(trayRim, 1.7));
    p.end();
    return out;
}

QIcon trayIcon() {
    QIcon result;
    for (int side : {16, 22, 24, 32, 48, 64})
        result.addPixmap(QPixmap::fromImage(trayImage(side)));
    return result;
}

QIcon icon(const QColor& tint) {
    QImage tinted = image().copy();
    tinted.setDevicePixelRatio(image().devicePixelRatio());
    QPainter p(&tinted);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(0, 0), tinted.size()), tint);
    p.end();
    return QIcon(QPixmap::fromImage(tinted));
}

}
