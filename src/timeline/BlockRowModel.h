#pragma once
#include "classification/Insights.h"

#include <QString>
#include <optional>

// What one row of the day's block list shows, derived from its block alone.
struct BlockRowModel {
    QString title;
    QString timeRange;  // "9:05–10:20"
    QString duration;
    std::optional<QString> note;          // the first note of the block, in block order
    std::optional<QString> categoryPill;  // only with a category and a project
    QString categoryColor;                // the pill's palette name
    bool billable = false;                // the "Facturable" pill
    bool manual = false;                  // the hand mark
    std::optional<QString> labelsLine;    // absent for idle and private time
    bool idle = false;                    // the bar takes the border colour
    std::optional<QString> accentName;    // the bar's palette name; none: neutral

    static BlockRowModel make(const Block& block);
};

// The texts every view of a block shares; its title, colour and note come from BlockStyle.
namespace BlockText {
QString timeRange(const Block& block);
}
