#include "app/ui/IconBadge.h"

#include "app/ui/Appearance.h"
#include "app/ui/Symbols.h"

#include <QPainter>
#include <cmath>

IconBadge::IconBadge(const QString& symbol, const Accent& accent, double size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), accent_(accent), size_(size) {
    setFixedSize(sizeHint());
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize IconBadge::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void IconBadge::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void IconBadge::setAccent(const Accent& accent) {
    accent_ = accent;
    update();
}

void IconBadge::paint(QPainter& p, const QRectF& rect, const QString& symbol, const Accent& accent) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent.soft.color());
    const double d = std::min(rect.width(), rect.height());
    p.drawEllipse(rect.center(), d / 2, d / 2);
    Symbols::paint(p, rect, symbol, accent.strong.color(), d * 0.42);
    p.restore();
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_), symbol_, accent_);
}
