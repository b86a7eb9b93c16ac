#include "timeline/views/BlockColours.h"

#include "app/ui/Theme.h"
#include "timeline/BlockStyle.h"

#include <QWidget>

namespace BlockColours {

std::optional<Accent> accent(const Block& block) {
    if (const auto name = BlockStyle::colourName(block))
        return Palette::named(*name);
    return std::nullopt;
}

QColor strong(const Block& block) {
    if (const auto a = accent(block))
        return a->strong.color();
    return Theme::secondaryText();
}

QColor soft(const Block& block) {
    if (const auto a = accent(block))
        return a->soft.color();
    return Theme::subtle.color();
}

QColor fill(const Block& block) { return BlockStyle::isIdle(block) ? Theme::border.color() : strong(block); }

void setGrabCursor(QWidget* widget, bool overBlock) {
    if (overBlock)
        widget->setCursor(BlockStyle::grabCursor);
    else
        widget->unsetCursor();
}

}
