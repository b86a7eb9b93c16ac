// CPU cost of one recording tick on the real backend: the display-sleep
// holders, the idle time, the front window's title, one end update and the
// three reads of the published totals, over a database holding a year of rows.
// Needs a session with an active window: tests/capture/bench_tick.sh runs it
// on a private Xvfb (it shows the window itself) and under each headless
// Wayland compositor (the session shows one before it starts).
#include "capture/ActivityTracker.h"
#include "capture/RichCapture.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>

static ActivityTracker* tracker = nullptr;

static void Tick(benchmark::State& state) {
    for (auto _ : state)
        tracker->tick();
}
BENCHMARK(Tick)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The terminal folder, read from the process table on every tick while a
// terminal is in front with terminal capture on.
static void TerminalFolder(benchmark::State& state) {
    ProcessInfo& processes = Platform::shared().processInfo();
    const qint64 shell = QCoreApplication::applicationPid();
    for (auto _ : state)
        benchmark::DoNotOptimize(processes.terminalDirectory(shell));
}
BENCHMARK(TerminalFolder)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The main thread's share of asking for a window's document: the request, and
// the answer handed back; the reading itself runs on the worker (thread CPU
// time of the main thread only, not the process's).
static void DocumentAsk(benchmark::State& state) {
    WindowDetails& details = Platform::shared().windowDetails();
    const qint64 self = QCoreApplication::applicationPid();
    for (auto _ : state) {
        bool answered = false;
        details.document(self, QStringLiteral("notes-chantier.txt - Mousepad"),
                         [&](const std::optional<QString>&) { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(DocumentAsk)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A terminal's folder from its title, read on the tick while a terminal whose
// process hosts several terminals is in front.
static void TerminalFolderFromTitle(benchmark::State& state) {
    const std::optional<QString> title = QStringLiteral("marie@poste: ") + QDir::tempPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(RichCapture::folderFromTitle(
            title, QDir::homePath(), [](const QString& p) { return QFileInfo(p).isDir(); }));
}
BENCHMARK(TerminalFolderFromTitle)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TemporarySettings settings;
    Platform& platform = Platform::shared();
    const QString title = QStringLiteral("Mesure du pas d'enregistrement");
    QProcess window;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        window.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), title, QStringLiteral("Orvalie")});
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                                     title, QStringLiteral("windowactivate"), QStringLiteral("--sync")});
    }
    // Under Wayland the compositor, its script or the extension answer through the event loop.
    for (int i = 0; i < 100 && !(platform.availability().available && platform.frontWindow().frontmost()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    if (!platform.availability().available) {
        std::fprintf(stderr, "%s\n", qPrintable(platform.availability().reason));
        return 1;
    }

    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("bench.sqlite")));
    // A year of history: 60 rows a day.
    const double now = QDateTime::currentSecsSinceEpoch();
    db.transaction([&] {
        for (int i = 0; i < 365 * 60; ++i) {
            const double start = now - 365.0 * 86400 + i * 1440.0;
            db.run(QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, kind) VALUES (?, ?, ?, ?, ?, 'app')"),
                   {SQLValue(start), SQLValue(start + 600), SQLValue(QStringLiteral("org.gnome.TextEditor")),
                    SQLValue(QStringLiteral("Éditeur")), SQLValue(QStringLiteral("notes %1.txt").arg(i % 50))});
        }
    });
    ActivityStore store(db);
    store.refresh();
    ActivityTracker recorder(&store);
    recorder.start();
    recorder.stopTimer();
    tracker = &recorder;
    if (!recorder.current())
        std::fprintf(stderr, "Aucune activité ouverte : la mesure ne couvre pas l'écriture.\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.kill();
    window.waitForFinished();
    return 0;
}
