#include "app/ui/ComingSoon.h"

#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ComingSoon::ComingSoon(const QString& symbol, const QString& title, const QString& text, const Accent& accent,
                       QWidget* parent)
    : Card(36, false, parent) {
    QVBoxLayout* column = contentLayout();
    column->setSpacing(14);
    column->addWidget(new IconBadge(symbol, accent, 56), 0, Qt::AlignHCenter);
    column->addWidget(new KitLabel(title, 17, QFont::DemiBold), 0, Qt::AlignHCenter);
    auto* body = new KitLabel(text, 13.5, QFont::Normal, KitLabel::Tone::secondary);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setMaximumWidth(420);
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wide.setHeightForWidth(true);
    body->setSizePolicy(wide);
    // Stretches on both sides centre the text while it still wraps at the width it gets.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(body, 100);
    row->addStretch(1);
    column->addLayout(row);
}
