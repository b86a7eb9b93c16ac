#include "app/ui/SegmentedControl.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double fontSize = 12.5, padX = 12, padY = 6, gap = 2, track = 3, trackRadius = 10, segmentRadius = 8;
}

SegmentedControl::SegmentedControl(QList<Option> options, const QVariant& value, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value) {
    // Stretches across, never vertically.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void SegmentedControl::setValue(const QVariant& value) {
    if (value == value_)
        return;
    value_ = value;
    update();
    Q_EMIT valueChanged(value_);
}

void SegmentedControl::setOptions(QList<Option> options) {
    options_ = std::move(options);
    updateGeometry();
    update();
}

bool SegmentedControl::isSelected(int index) const {
    return index >= 0 && index < options_.size() && options_[index].value == value_;
}

QSizeF SegmentedControl::naturalSize(int index) const {
    // Measured in the heavier weight so a segment keeps its width when selected.
    const QFontMetricsF m(Fonts::ui(fontSize, QFont::DemiBold));
    return QSizeF(m.horizontalAdvance(options_[index].label) + 2 * padX, m.height() + 2 * padY);
}

QSize SegmentedControl::sizeHint() const {
    double w = 0, h = QFontMetricsF(Fonts::ui(fontSize, QFont::DemiBold)).height() + 2 * padY;
    for (int i = 0; i < options_.size(); ++i) {
        const QSizeF s = naturalSize(i);
        w += s.width();
        h = std::max(h, s.height());
    }
    w += gap * std::max<qsizetype>(0, options_.size() - 1) + 2 * track;
    return QSize(int(std::ceil(w)), int(std::ceil(h + 2 * track)));
}

QSize SegmentedControl::minimumSizeHint() const { return sizeHint(); }

QList<QRectF> SegmentedControl::layoutSegments() const {
    QList<QRectF> rects;
    const int n = int(options_.size());
    if (n == 0)
        return rects;
    const QRectF inner = QRectF(rect()).adjusted(track, track, -track, -track);
    const double available = inner.width() - gap * (n - 1);
    QList<double> widths;
    double natural = 0, widest = 0;
    for (int i = 0; i < n; ++i) {
        widths << naturalSize(i).width();
        natural += widths.last();
        widest = std::max(widest, widths.last());
    }
    // Equal shares when every label fits in one; otherwise the extra room is shared out.
    if (available / n >= widest)
        std::fill(widths.begin(), widths.end(), available / n);
    else if (available > natural)
        for (double& w : widths)
            w += (available - natural) / n;
    double x = inner.left();
    for (int i = 0; i < n; ++i) {
        rects << QRectF(x, inner.top(), widths[i], inner.height());
        x += widths[i] + gap;
    }
    return rects;
}

QRectF SegmentedControl::segmentRect(int index) const {
    const QList<QRectF> rects = layoutSegments();
    return index >= 0 && index < rects.size() ? rects[index] : QRectF();
}

int SegmentedControl::segmentAt(const QPointF& point) const {
    const QList<QRectF> rects = layoutSegments();
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return i;
    return -1;
}

void SegmentedControl::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton ? segmentAt(e->position()) : -1;
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
    const int i = segmentAt(e->position());
    const bool click = e->button() == Qt::LeftButton && i >= 0 && i == pressed_;
    pressed_ = -1;
    if (!click)
        return;
    choose(i);
}

void SegmentedControl::choose(int index) {
    const QVariant chosen = options_[index].value;
    setValue(chosen);
    Q_EMIT activated(chosen);
}

void SegmentedControl::keyPressEvent(QKeyEvent* e) {
    const bool back = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up;
    const bool forward = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down;
    if ((!back && !forward) || options_.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    int current = -1;
    for (int i = 0; i < options_.size(); ++i)
        if (isSelected(i))
            current = i;
    const int last = int(options_.size()) - 1;
    const int next = current < 0 ? (back ? last : 0) : std::clamp(current + (back ? -1 : 1), 0, last);
    if (next != current)
        choose(next);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    const bool dark = Appearance::instance().isDark();
    p.fillPath(Shapes::continuousRect(QRectF(rect()), trackRadius), Theme::subtle.resolve(dark));
    const QList<QRectF> rects = layoutSegments();
    for (int i = 0; i < rects.size(); ++i) {
        const bool selected = isSelected(i);
        if (selected) {
            // A soft shadow one point below the raised segment.
            p.fillPath(Shapes::continuousRect(rects[i].translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), segmentRadius),
                       QColor(0, 0, 0, 10));
            p.fillPath(Shapes::continuousRect(rects[i].translated(0, 1), segmentRadius), QColor(0, 0, 0, 12));
            p.fillPath(Shapes::continuousRect(rects[i], segmentRadius), Theme::card.resolve(dark));
        }
        p.setFont(Fonts::ui(fontSize, selected ? QFont::DemiBold : QFont::Medium));
        p.setPen(selected ? Theme::primaryText(dark) : Theme::secondaryText(dark));
        p.drawText(rects[i], Qt::AlignCenter | Qt::TextSingleLine, options_[i].label);
    }
    if (hasFocus())
        Shapes::paintFocusRing(p, QRectF(rect()), trackRadius);
}
