#include "app/ui/PaletteChooser.h"

#include "app/ui/Appearance.h"
#include "app/ui/Palette.h"
#include "app/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The ring surrounds a dot 4 points out, so the row keeps that margin around the dots.
constexpr double dot = 22, gap = 10, ringOut = 4, ringWidth = 2, padding = 4;
}

PaletteChooser::PaletteChooser(const QString& selection, QWidget* parent) : QWidget(parent), selection_(selection) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void PaletteChooser::setSelection(const QString& name) {
    if (name == selection_)
        return;
    selection_ = name;
    update();
    Q_EMIT selectionChanged(selection_);
}

QRectF PaletteChooser::dotRect(int index) const {
    return QRectF(ringOut + index * (dot + gap), padding, dot, dot);
}

QSize PaletteChooser::sizeHint() const {
    const auto n = Palette::names().size();
    return QSize(int(2 * ringOut + n * dot + (n - 1) * gap), int(2 * padding + dot));
}

void PaletteChooser::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QStringList& names = Palette::names();
    for (int i = 0; i < names.size(); ++i)
        if (dotRect(i).contains(e->position()))
            setSelection(names[i]);
}

void PaletteChooser::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    const bool dark = Appearance::instance().isDark();
    const QStringList& names = Palette::names();
    for (int i = 0; i < names.size(); ++i) {
        const QRectF r = dotRect(i);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::named(names[i]).strong.resolve(dark));
        p.drawEllipse(r);
        if (names[i] == selection_) {
            QColor ring = Theme::primaryText(dark);
            ring.setAlphaF(0.7);
            p.setPen(QPen(ring, ringWidth));
            p.setBrush(Qt::NoBrush);
            const double inset = ringWidth / 2;
            p.drawEllipse(r.adjusted(-ringOut + inset, -ringOut + inset, ringOut - inset, ringOut - inset));
        }
    }
}
