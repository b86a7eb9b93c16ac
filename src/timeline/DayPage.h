#pragma once
#include "classification/Insights.h"

#include <QString>
#include <optional>
#include <vector>

class Workspace;

// One reading of the shown day: what every section of the day page draws from.
struct DayRead {
    double day = 0;  // the start of the day
    std::vector<Classified> items;
    std::vector<Block> blocks;  // in chronological order
    Summary summary;
    bool hasMaterial = false;          // the summary card has something to describe
    std::optional<QString> readError;  // the day could only be read in part
};

// The day page's decisions, apart from its drawing.
namespace DayPage {

DayRead read(Workspace& workspace, double day);

// The navigator: calendar days of the program calendar, never a fixed number of seconds.
double startOfDay(double time);
double shiftDay(double day, int days);
bool isToday(double day, double now);

// The one-shot request of another page: the start of the asked day.
double requestedDay(double instant);

// A block the local model may classify: its first item is recorded application
// time without category, and no item of the block was corrected by hand.
bool eligible(const Block& block);
bool offersClassification(bool preference, bool modelAvailable, const std::vector<Block>& blocks);

// The tip on dragging blocks shows only with blocks and projects to drop them on.
bool showsTip(const std::vector<Block>& blocks, bool hasProjects);
// The rows are the blocks newest first; every row but the day's first block has a divider under it.
std::vector<const Block*> rows(const std::vector<Block>& blocks);
bool dividerUnder(const Block& row, const std::vector<Block>& blocks);

// The three figures: symbol, palette name, label (translation key) and value.
struct Figure {
    QString symbol;
    QString accent;
    QString label;
    QString value;
};
std::vector<Figure> figures(const DayRead& read);
// The line shown instead of complete-looking figures when the day was read in part.
QString readNotice(const QString& error);

}
