// Times the import of a generated 100,000-row export (distinct notes, 50
// projects): preview, import with overlap skipping, undo; then the daily copy
// of the resulting history. Prints each step's time, its rows per second and
// the peak memory. Goals: the preview under 1 s, the import under 5 s.
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/Backups.h"
#include "import/Importer.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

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
    const auto result = Importer::run(*preview, QStringLiteral("bench.csv"), true, workspace);
    report("import (skipping overlaps)", timer, cpu, rows);
    if (!result || result->imported != rows)
        return 1;
    const auto copy = Backups::dailyIfNeeded(db, dir.filePath(QStringLiteral("Sauvegardes")),
                                             double(QDateTime::currentSecsSinceEpoch()));
    report("daily copy", timer, cpu, rows);
    Importer::undo(result->batch, workspace);
    report("undo", timer, cpu, rows);
    return copy ? 0 : 1;
}
