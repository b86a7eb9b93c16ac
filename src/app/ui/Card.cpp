#include "app/ui/Card.h"

#include "app/ui/Appearance.h"
#include "app/ui/Shapes.h"
#include "app/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

Card::Card(double padding, bool fillHeight, QWidget* parent) : QFrame(parent), fillHeight_(fillHeight) {
    const int m = int(std::lround(padding));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m, m, m, m);
    outer->setSpacing(0);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(content_);
    // The stretch keeps the content at the top when the card is taller than it.
    outer->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, fillHeight ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.fillPath(Shapes::continuousRect(r, radius), Theme::card.color());
    // The outline lies inside the edge.
    p.strokePath(Shapes::continuousRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5),
                 QPen(Theme::border.color(), 1));
}
