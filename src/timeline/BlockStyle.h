#pragma once
#include "classification/Insights.h"

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

// How every view of a block (strip, overview, list row, hover card, drag
// preview, note sheet) names and colours it, and how the agent tools label it.
// Only the block's first item decides. Core code: the colour is a stored palette
// name or the neutral role, which the views turn into their accents.
namespace BlockStyle {

// "Non classé", "Inactif", "Privé" (translated), a project, category or typed label as stored.
QString title(const Block& block);

// The colour of a block: a stored palette name ("lavender", a project's or a
// category's `color`; the views read an unknown name as lavender), or none for the
// neutral pair (secondary text on the subtle fill).
std::optional<QString> colourName(const Block& block);

// The first item is idle time: drawn in the border colour with a secondary label.
bool isIdle(const Block& block);

// The pointer over a block that can be dragged onto a project.
inline constexpr Qt::CursorShape grabCursor = Qt::OpenHandCursor;

// The note of the first item, in block order, that has one.
std::optional<QString> note(const Block& block);

// "<client> › <project>", the project alone when its client is unknown, none
// without a project on the first item. `clientName` looks a client id up.
std::optional<QString> projectHeading(
    const Block& block, const std::function<std::optional<QString>(std::int64_t clientID)>& clientName);

// "9 h 05–10 h 20 · 1 h 15" style line: clock of start and end, then the duration.
QString timeLine(const Block& block);

}
