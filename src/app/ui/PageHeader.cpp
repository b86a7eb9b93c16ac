#include "app/ui/PageHeader.h"

#include "app/ui/KitLabel.h"
#include "app/ui/WrapRow.h"

#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    // The trailing widget goes under the title when both do not fit side by side.
    auto* row = new WrapRow(this, 6, 16);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    title_ = new KitLabel(title, 32, QFont::Bold);
    subtitle_ = new KitLabel(subtitle, 14, QFont::Normal, KitLabel::Tone::secondary);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column, 0, Qt::AlignBottom);
    row->addStretch();
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
    // Its height follows its width (the trailing widget may wrap): a fixed height
    // would be the one-line height and cut the second line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PageHeader::setSubtitle(const QString& subtitle) { subtitle_->setText(subtitle); }
