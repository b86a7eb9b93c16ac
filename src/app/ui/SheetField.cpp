#include "app/ui/SheetField.h"

#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int labelSpacing = 14;
}

SheetField::SheetField(const QString& label, QWidget* content, Span span, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    row->setSpacing(labelSpacing);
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

void SheetField::setRefusal(const QString& text) {
    if (!refusal_) {
        refusal_ = new KitLabel(QString(), 12, QFont::Normal);
        refusal_->setObjectName(QStringLiteral("refusal"));
        refusal_->setColor(Palette::vospel.strong);
        refusal_->setWordWrap(true);
        refusal_->hide();
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addSpacing(labelWidth + labelSpacing);
        line->addWidget(refusal_, 1);
        static_cast<QVBoxLayout*>(layout())->addLayout(line);
    }
    refusal_->setText(text);
    refusal_->setVisible(!text.isEmpty());
}
