#pragma once
#include "app/ui/Palette.h"
#include "classification/Insights.h"

#include <QColor>
#include <optional>

class QWidget;

// A block's colours as the views paint them: the accent of its palette name
// (an unknown name reads as lavender), or the neutral pair of a block without
// project or category (secondary text colour on the subtle fill).
namespace BlockColours {

// None for the neutral pair.
std::optional<Accent> accent(const Block& block);
// Resolved against the current appearance, at paint time.
QColor strong(const Block& block);
QColor soft(const Block& block);
// The lane fill: the border colour for idle time, else the strong colour.
QColor fill(const Block& block);

// The open hand over a widget showing draggable blocks; the views set it per
// widget, never on a global cursor stack.
void setGrabCursor(QWidget* widget, bool overBlock);

}
