#include "settings/views/WeekdayChip.h"

#include "app/ui/Palette.h"
#include "app/ui/Theme.h"

#include <QPainter>

WeekdayChip::WeekdayChip(int weekday, const QString& letter, Look look, int size, QWidget* parent)
    : QAbstractButton(parent), weekday_(weekday), look_(look) {
    setText(letter);
    setCheckable(true);
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void WeekdayChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    p.setPen(Qt::NoPen);
    const QRectF box(rect());
    QColor text = Theme::secondaryText();
    if (!isChecked()) {
        p.setBrush(Theme::subtle.color());
    } else if (look_ == Look::gradient) {
        p.setBrush(Theme::vospelGradient(box));
        text = Qt::white;
    } else {
        p.setBrush(Palette::vospel.soft.color());
        text = Palette::vospel.strong.color();
    }
    p.drawEllipse(box);
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(text);
    p.drawText(rect(), Qt::AlignCenter, this->text());
}
