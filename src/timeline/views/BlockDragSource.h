#pragma once
#include "classification/Insights.h"

#include <Qt>
#include <functional>

class QDrag;
class QWidget;

// Starts the drag of a block onto a project: BlockDrag's data (the program's own
// type with this process's token, and the plain text for other applications)
// under the block's drag preview. Shared by the strip and the block list.
namespace BlockDragSource {

// Runs a prepared drag; QDrag::exec unless a test put its own in place (an
// offscreen exec returns at once, so tests look at the drag instead).
using Executor = std::function<Qt::DropAction(QDrag& drag)>;
void setExecutor(Executor executor);  // none restores QDrag::exec

Qt::DropAction start(QWidget* source, const Block& block);

}
