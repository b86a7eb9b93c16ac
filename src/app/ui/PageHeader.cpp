#include "app/ui/PageHeader.h"

#include "app/ui/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    title_ = new KitLabel(title, 32, QFont::Bold);
    subtitle_ = new KitLabel(subtitle, 14, QFont::Normal, KitLabel::Tone::secondary);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column);
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PageHeader::setSubtitle(const QString& subtitle) { subtitle_->setText(subtitle); }
