#pragma once
#include "import/ImportSheetModel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

// Lets the sheet's import or undo run its slices to the end, and its reading
// of a big file and its look for overlaps answer, as the event loop would
// between the user's clicks.
inline void finishWork(ImportSheetModel& model) {
    QElapsedTimer waited;
    waited.start();
    while ((model.busy() || model.readingFile() || model.checkingOverlaps()) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A generic export of `rows` half hours, one an hour, bigger than what the
// sheet reads at once from 16,000 rows on.
inline QByteArray halfHours(int rows) {
    QByteArray text = "Start,End\n";
    const QDateTime first(QDate(2020, 1, 6), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 3600);
        text += start.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toLatin1() + ',' +
                start.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toLatin1() + '\n';
    }
    return text;
}
