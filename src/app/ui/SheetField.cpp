#include "app/ui/SheetField.h"

#include "app/ui/KitLabel.h"

#include <QHBoxLayout>

SheetField::SheetField(const QString& label, QWidget* content, Span span, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    label_ = new KitLabel(label, 13, QFont::Medium, KitLabel::Tone::secondary);
    label_->setFixedWidth(labelWidth);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    if (content->hasHeightForWidth()) {
        row->addWidget(content, 1);
    } else if (span == Span::wide) {
        row->addWidget(content, 1, Qt::AlignVCenter);
    } else {
        row->addWidget(content, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
}
