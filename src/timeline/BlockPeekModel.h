#pragma once
#include "classification/Insights.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the strip's hover card says of a block, apart from its drawing.
namespace BlockPeekModel {

inline constexpr std::size_t maxLabels = 4;
inline constexpr std::size_t maxTitles = 3;

// What fills the card under the time line, by the kind of the first item.
enum class Content { hidden, idle, details };
Content content(const Block& block);

// The window or page titles that took the most time in the block, at most
// three, largest first: trimmed of horizontal white space, the same text added
// up, empty ones and those equal to their application's name left out.
QStringList titles(const Block& block);

// The first four of the block's labels (application, site or typed label), largest first.
std::vector<LabelTotal> labels(const Block& block);

}
