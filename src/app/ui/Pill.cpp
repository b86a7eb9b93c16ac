#include "app/ui/Pill.h"

#include "app/ui/AccentCapsule.h"
#include "app/ui/Appearance.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr double fontSize = 11.5, paddingX = 9, paddingY = 3.5;
}

Pill::Pill(const QString& text, std::optional<Accent> accent, QWidget* parent)
    : QWidget(parent), text_(text), accent_(accent.value_or(Palette::forName(text))) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize Pill::sizeHint() const {
    const QSizeF s = AccentCapsule::size(text_, fontSize, paddingX, paddingY);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

QSize Pill::minimumSizeHint() const {
    const QSize whole = sizeHint();
    if (!shrinkable_)
        return whole;
    const QSizeF least = AccentCapsule::size(QStringLiteral("W\u2026"), fontSize, paddingX, paddingY);
    return {std::min(whole.width(), int(std::ceil(least.width()))), whole.height()};
}

void Pill::setShrinkable(bool shrinkable) {
    shrinkable_ = shrinkable;
    setSizePolicy(shrinkable ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    AccentCapsule::paint(p, QRectF(rect()), QRectF(rect()), text_, accent_, fontSize, true);
}
