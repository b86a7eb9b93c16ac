// Times the import of a generated 100,000-row export (distinct notes, 50
// projects): preview, import with overlap skipping, undo; then the daily copy
// of the resulting history. Prints each step's time, its rows per second and
// the peak memory. The preview's overlaps, the import and the undo run through
// the import sheet's model, as the user drives them; for each, the longest the
// main thread went without answering its event loop (a recorder tick every
// 50 ms waits that long). Goals: the preview under 1 s, the import under 5 s,
// no main-thread stall over 100 ms.
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/Backups.h"
#include "import/ImportSheetModel.h"
#include "import/Importer.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "../../support/MainThreadStall.h"

namespace {

long peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Processor time of this process: on a machine shared with other work, the
// wall time also counts the waits for a processor.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void report(const char* step, QElapsedTimer& timer, double& cpu, int rows) {
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double used = cpuSeconds() - cpu;
    std::printf("%-28s %8.2f s %12.0f rows/s   (processor %.2f s)   peak %ld MiB\n", step, seconds, rows / seconds,
                used, peakMiB());
    std::fflush(stdout);
    timer.restart();
    cpu = cpuSeconds();
}

void stall(const char* what, const Stall& seen) {
    std::printf("  longest main-thread stall  %8.3f s   (%s; the thread itself working %.3f s at most)\n", seen.wall,
                what, seen.busy);
    std::fflush(stdout);
}

}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QString text = QStringLiteral("Start,End,Client,Project,Description\n");
    QDateTime start(QDate(2020, 1, 6), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        const QDateTime s = start.addSecs(qint64(i) * 3600);
        text += s.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(',') +
                s.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                QStringLiteral(",Client %1,Projet %2,Tâche numéro %3\n").arg(i % 10).arg(i % 50).arg(i);
    }
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    ActivityStore store(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&store, catalog, projects);
    // As the program leaves them after its launch: indexes made, search index on.
    store.refresh();
    while (!store.fillSearchIndex(5000)) {
    }

    QElapsedTimer timer;
    timer.start();
    double cpu = cpuSeconds();
    const auto preview = ImportReader::preview(text);
    report("preview", timer, cpu, rows);
    if (!preview || int(preview->entries.size()) != rows) {
        std::printf("preview gave %zu entries\n", preview ? preview->entries.size() : 0);
        return 1;
    }

    // The same through the sheet, as the user drives it: the file chosen, read
    // into a preview, then its overlaps looked for.
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return 1;
    }
    ImportSheetModel sheet(workspace);
    const Stall choosing = longestStall([&] { sheet.chooseFile(path); },
                                         [&] { return !sheet.readingFile() && !sheet.checkingOverlaps(); });
    report("preview in the sheet", timer, cpu, rows);
    stall("the file read into a preview, its overlaps looked for", choosing);
    // A column chosen in the editor (one the file does not have: the import
    // stays the same): the rows read again, their overlaps looked for.
    const Stall remapping = longestStall([&] { sheet.setColumn(ImportMapping::Role::billable, -1); },
                                          [&] { return !sheet.readingFile() && !sheet.checkingOverlaps(); });
    report("a column changed", timer, cpu, rows);
    stall("a column changed", remapping);
    if (sheet.entryCount() != rows || !sheet.overlaps().earlier.empty() || !sheet.overlaps().tracked.empty())
        return 1;

    // The import, to its end in the sheet (the list read again); then the
    // overlaps looked for again, now that the file is stored.
    const Stall importStall = longestStall([&] { sheet.runImport(); }, [&] { return !sheet.busy(); });
    report("import (skipping overlaps)", timer, cpu, rows);
    stall("import", importStall);
    const Stall againStall = longestStall([] {}, [&] { return !sheet.checkingOverlaps(); });
    report("overlaps looked for again", timer, cpu, rows);
    stall("overlaps looked for again", againStall);
    const std::optional<Importer::Result>& result = sheet.result();
    if (!result || result->imported != rows || sheet.batches().empty())
        return 1;
    const auto copy = Backups::dailyIfNeeded(db, dir.filePath(QStringLiteral("Sauvegardes")),
                                             double(QDateTime::currentSecsSinceEpoch()));
    report("daily copy", timer, cpu, rows);
    const Stall undoStall = longestStall(
        [&] {
            sheet.requestUndo(sheet.batches().front());
            sheet.confirmUndo();
        },
        [&] { return !sheet.busy(); });
    report("undo", timer, cpu, rows);
    stall("undo", undoStall);
    const Stall afterUndoStall = longestStall([] {}, [&] { return !sheet.checkingOverlaps(); });
    report("overlaps looked for again", timer, cpu, rows);
    stall("overlaps looked for again", afterUndoStall);
    if (sheet.error() || store.db().query(QStringLiteral("SELECT COUNT(*) FROM activity"), {}, [](const Row& r) { return r.int64(0); }) != std::vector<std::int64_t>{0})
        return 1;
    return copy ? 0 : 1;
}
