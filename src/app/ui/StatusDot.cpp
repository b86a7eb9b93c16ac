#include "app/ui/StatusDot.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Palette.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr double dot = 7, gap = 6, fontSize = 12;
}

StatusDot::StatusDot(std::optional<bool> ok, const QString& label, QWidget* parent)
    : QWidget(parent), ok_(ok), label_(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void StatusDot::setState(std::optional<bool> ok, const QString& label) {
    ok_ = ok;
    label_ = label;
    updateGeometry();
    update();
}

QColor StatusDot::dotColor(std::optional<bool> ok, bool dark) {
    if (!ok) {
        QColor c = Theme::secondaryText(dark);
        c.setAlphaF(c.alphaF() * 0.5);
        return c;
    }
    return (*ok ? Palette::green : Palette::yellow).strong.resolve(dark);
}

QSize StatusDot::sizeHint() const {
    const QFontMetricsF m(Fonts::ui(fontSize, QFont::Medium));
    return QSize(int(std::ceil(dot + gap + m.horizontalAdvance(label_))), int(std::ceil(std::max(dot, m.height()))));
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::instance().isDark();
    p.setPen(Qt::NoPen);
    p.setBrush(dotColor(ok_, dark));
    p.drawEllipse(QRectF(0, (height() - dot) / 2, dot, dot));
    p.setFont(Fonts::ui(fontSize, QFont::Medium));
    p.setPen(Theme::secondaryText(dark));
    p.drawText(QRectF(dot + gap, 0, width() - dot - gap, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
}
