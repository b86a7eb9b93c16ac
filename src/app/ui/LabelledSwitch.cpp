#include "app/ui/LabelledSwitch.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr double trackWidth = 34;
constexpr double trackHeight = 20;
constexpr double gap = 10;
}

LabelledSwitch::LabelledSwitch(const QString& label, double fontSize, QWidget* parent) : QAbstractButton(parent), fontSize_(fontSize) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize LabelledSwitch::sizeHint() const {
    const QFontMetricsF m(Fonts::ui(fontSize_));
    return QSize(int(std::ceil(m.horizontalAdvance(text()) + gap + trackWidth)),
                 int(std::ceil(std::max(m.height(), trackHeight))));
}

void LabelledSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    const QRectF area(rect());
    const QRectF track(area.right() - trackWidth, area.center().y() - trackHeight / 2, trackWidth, trackHeight);
    p.setFont(Fonts::ui(fontSize_));
    p.setPen(Theme::primaryText());
    p.drawText(QRectF(area.left(), area.top(), track.left() - gap - area.left(), area.height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    if (isChecked())
        p.fillPath(capsule, Theme::vospelGradient(track));
    else
        p.fillPath(capsule, Theme::border.color());
    const double knob = trackHeight - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
