#pragma once
#include "import/ImportSheetModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets the sheet's import or undo run its slices to the end, and its look for
// overlaps answer, as the event loop would between the user's clicks.
inline void finishWork(ImportSheetModel& model) {
    QElapsedTimer waited;
    waited.start();
    while ((model.busy() || model.checkingOverlaps()) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
