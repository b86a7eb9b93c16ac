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

double FittedLabel::fittedPointSize() const {
    const double full = font_.pointSizeF();
    const double natural = QFontMetricsF(font_).horizontalAdvance(text_);
    if (natural <= width() || natural <= 0)
        return full;
    // Advances scale with the size, near enough; the text is cut if still too wide.
    return std::max(full * minimumScale_, full * double(width()) / natural);
}

QSize FittedLabel::sizeHint() const {
    const QFontMetricsF m(font_);
    return QSize(int(std::ceil(m.horizontalAdvance(text_))) + 1, int(std::ceil(m.height())));
}

QSize FittedLabel::minimumSizeHint() const {
    const QFontMetricsF m(font_);
    return QSize(int(std::ceil(m.horizontalAdvance(QStringLiteral("…")))) + 1, int(std::ceil(m.height())));
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = font_;
    font.setPointSizeF(fittedPointSize());
    p.setFont(font);
    p.setPen(Theme::primaryText());
    const QFontMetricsF m(font);
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               m.elidedText(text_, Qt::ElideRight, width()));
}
