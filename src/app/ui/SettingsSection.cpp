#include "app/ui/SettingsSection.h"

#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString& symbol, const Accent& accent, const QString& title,
                                 const std::optional<QString>& subtitle, QWidget* parent)
    : Card(22, false, parent) {
    // Its wrapped texts make it taller in a narrow window: the height follows the
    // width, never capped at the height it would have at its preferred width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconBadge(symbol, accent, 34), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new KitLabel(title, 15, QFont::DemiBold));
    if (subtitle) {
        subtitle_ = new KitLabel(*subtitle, 12.5, QFont::Normal, KitLabel::Tone::secondary);
        subtitle_->setWordWrap(true);
        subtitle_->setMaximumWidth(640);
        // Its height follows the width it gets, so every line shows and none is left empty.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        subtitle_->setSizePolicy(policy);
        lines->addWidget(subtitle_);
    }
    header->addLayout(lines, 1);
    // Once the subtitle reaches its widest, the spare width goes to the right, not around the badge.
    header->addStretch();
    column->addLayout(header);

    controls_ = new QVBoxLayout;
    controls_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(controls_);
}
