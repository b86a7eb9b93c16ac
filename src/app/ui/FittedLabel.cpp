#include "app/ui/FittedLabel.h"

#include "app/ui/Appearance.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

FittedLabel::FittedLabel(const QString& text, const QFont& font, double minimumScale, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), minimumScale_(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void FittedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

namespace {

double advanceAt(const QFont& font, double pointSize, const QString& text) {
    QFont f = font;
    f.setPointSizeF(pointSize);
    return QFontMetricsF(f).horizontalAdvance(text);
}

}

double FittedLabel::fittedPointSize() const { return pointSizeToFit(font_, text_, width(), minimumScale_); }

double FittedLabel::pointSizeToFit(const QFont& font, const QString& text, double room, double minimumScale) {
    const double full = font.pointSizeF();
    if (text.isEmpty() || advanceAt(font, full, text) <= room)
        return full;
    // Advances do not scale quite with the size (hinting, rounding): the size
    // is found by measuring, to a hundredth of a point.
    double low = full * minimumScale;
    if (advanceAt(font, low, text) > room)
        return low;
    double high = full;
    while (high - low > 0.01) {
        const double middle = (low + high) / 2;
        (advanceAt(font, middle, text) <= room ? low : high) = middle;
    }
    return low;
}

QString FittedLabel::shownText() const {
    QFont font = font_;
    font.setPointSizeF(fittedPointSize());
    const QFontMetricsF m(font);
    return m.horizontalAdvance(text_) <= width() ? text_ : m.elidedText(text_, Qt::ElideRight, width());
}

QSize FittedLabel::sizeHint() const {
    const QFontMetricsF m(font_);
    return QSize(int(std::ceil(m.horizontalAdvance(text_))) + 1, int(std::ceil(m.height())));
}

QSize FittedLabel::minimumSizeHint() const {
    const QFontMetricsF m(font_);
    const double smallest = advanceAt(font_, font_.pointSizeF() * minimumScale_, text_);
    return QSize(int(std::ceil(smallest)) + 1, int(std::ceil(m.height())));
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = font_;
    font.setPointSizeF(fittedPointSize());
    p.setFont(font);
    p.setPen(Theme::primaryText());
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
