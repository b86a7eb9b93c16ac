// Times the import of a generated 100,000-row export (distinct notes, 50
// projects): preview, import with overlap skipping, undo; then the daily copy
// of the resulting history. Prints each step's time, its rows per second and
// the peak memory, and for the import and the undo (run slice by slice from
// the event loop, as the sheet runs them) the longest the main thread went
// without answering its event loop (a recorder tick every 50 ms waits that long). Goals: the preview under 1 s, the import under 5 s, no
// main-thread stall over 100 ms.
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/Backups.h"
#include "import/Importer.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"
#include "../../support/MainThreadStall.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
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

// Runs `job` slice by slice from the event loop, as the sheet does.
double longestStall(Importer::Job& job) {
    QTimer slices;
    return longestMainThreadStall([&](std::function<void()> finished) {
        QObject::connect(&slices, &QTimer::timeout, [&slices, &job, finished] {
            if (job.step() != Importer::Job::Outcome::running) {
                slices.stop();
                finished();
            }
        });
        slices.start(0);
    });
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
    // What the sheet asks before importing: the rows that overlap each other or stored time.
    const Importer::Overlaps overlaps = Importer::overlaps(*preview, workspace);
    report("overlaps said in preview", timer, cpu, rows);
    if (!overlaps.earlier.empty() || !overlaps.tracked.empty())
        return 1;
    const auto importing = Importer::Job::importing(*preview, QStringLiteral("bench.csv"), true, workspace);
    const double importStall = longestStall(*importing);
    report("import (skipping overlaps)", timer, cpu, rows);
    const std::optional<Importer::Result>& result = importing->result();
    std::printf("  longest main-thread stall  %8.3f s\n", importStall);
    if (!result || result->imported != rows)
        return 1;
    const auto copy = Backups::dailyIfNeeded(db, dir.filePath(QStringLiteral("Sauvegardes")),
                                             double(QDateTime::currentSecsSinceEpoch()));
    report("daily copy", timer, cpu, rows);
    const auto undoing = Importer::Job::undoing(result->batch, workspace);
    const double undoStall = longestStall(*undoing);
    report("undo", timer, cpu, rows);
    if (undoing->outcome() != Importer::Job::Outcome::done || store.db().query(QStringLiteral("SELECT COUNT(*) FROM activity"), {}, [](const Row& r) { return r.int64(0); }) != std::vector<std::int64_t>{0})
        return 1;
    std::printf("  longest main-thread stall  %8.3f s\n", undoStall);
    return copy ? 0 : 1;
}
