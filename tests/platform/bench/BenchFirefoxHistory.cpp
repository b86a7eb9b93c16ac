// What a new title in Firefox costs the history's reader, with a history of
// 100 000 pages and 200 000 visits (about 50 MB): Firefox records the visit,
// then the copy is brought up to date and the title looked up in it. The
// copy kept and followed through the journal, its index of titles with it,
// against a copy made whole and read whole at every title. "read" is the
// bytes read from Firefox's files per title. Then the whole recorder's cost
// of a title change, Firefox's against a terminal's: the tick that sees it,
// the row, and the reads until the answer, in CPU time of the process and
// bytes it read ("read", from /proc/self/io).
// Run: build/tests/bench_firefox_history
#include "../../support/FirefoxHistory.h"
#include "capture/ActivityTracker.h"
#include "capture/BrowserInspector.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/FirefoxPlaces.h"
#include "platform/linux/LinuxWindowDetails.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr double now = 1792400000;

struct Profile {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral(".mozilla/firefox/p"));
    std::unique_ptr<FirefoxHistory> firefox;
    int visits = 0;
    Profile() {
        QDir().mkpath(folder);
        QFile ini(dir.filePath(QStringLiteral(".mozilla/firefox/profiles.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Profile0]\nIsRelative=1\nPath=p\n") < 0)
            std::exit(1);
        firefox = std::make_unique<FirefoxHistory>(FirefoxPlaces::file(folder));
        firefox->fill(100000, 200000, now);
        if (!firefox->ok()) {
            std::fprintf(stderr, "history: %s\n", qPrintable(firefox->error()));
            std::exit(1);
        }
    }
    // Firefox records a visit of a page titled as the window now is.
    QString visit(double at = 0) {
        const QString title = QStringLiteral("Mon compte %1").arg(++visits);
        firefox->visit(QStringLiteral("http://127.0.0.%1/compte-%2").arg(1 + visits % 3).arg(visits), title,
                       at ? at : now + visits);
        return title;
    }
};

Profile& profile() {
    static Profile p;
    return p;
}

void lookUp(benchmark::State& state, FirefoxPlaces::Copies& copies, const QString& title) {
    if (copies.titled(profile().folder, {title}).value_or(std::vector<FirefoxPlaces::Page>{}).size() != 1)
        state.SkipWithError("title not found in the copy");
}

void BM_TitleChange_CopyFollowed(benchmark::State& state) {
    FirefoxPlaces::Copies copies(profile().dir.path());
    copies.of(profile().folder);
    const qint64 start = copies.bytesRead();
    for (auto _ : state) {
        state.PauseTiming();
        const QString title = profile().visit();
        state.ResumeTiming();
        lookUp(state, copies, title);
    }
    state.counters["read"] = benchmark::Counter(double(copies.bytesRead() - start), benchmark::Counter::kAvgIterations,
                                                benchmark::Counter::kIs1024);
}

void BM_TitleChange_CopyMadeWhole(benchmark::State& state) {
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString title = profile().visit();
        state.ResumeTiming();
        FirefoxPlaces::Copies copies(profile().dir.path());
        if (FirefoxPlaces::titled(copies.of(profile().folder), {title}).size() != 1)
            state.SkipWithError("title not found in the copy");
        read += copies.bytesRead();
    }
    state.counters["read"] =
        benchmark::Counter(double(read), benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
}

// Bytes this process read so far, from files or the page cache.
qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The recorder on the fake desktop, the real reader of the profile's home.
struct Recorder {
    TemporarySettings settings;
    FakePlatform platform;
    QTemporaryDir dir;
    Database db{dir.filePath(QStringLiteral("orvalie.sqlite"))};
    ActivityStore store{db};
    std::unique_ptr<LinuxWindowDetails> reader;
    std::unique_ptr<ActivityTracker> tracker;
    explicit Recorder(const FrontApp& front) {
        BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
        LinuxWindowDetails::Places places;
        places.home = profile().dir.path();
        places.dataHome = places.home + QStringLiteral("/.local/share");
        places.configHome = places.home + QStringLiteral("/.config");
        reader = std::make_unique<LinuxWindowDetails>(places);
        platform.realDetails = reader.get();
        platform.front.front = front;
        tracker = std::make_unique<ActivityTracker>(&store, platform);
        tracker->start();
    }
    ~Recorder() {
        tracker.reset();
        platform.realDetails = nullptr;
    }
    // The window's title changes and the recorder's next tick sees it, then
    // every read it asked for ends.
    void change(const QString& title) {
        platform.front.setTitle(title);
        tracker->tick();
        reader->waitForReads();
        QCoreApplication::processEvents();
        reader->waitForReads();
        QCoreApplication::processEvents();
    }
};

void counters(benchmark::State& state, qint64 read) {
    state.counters["read"] =
        benchmark::Counter(double(read), benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
}

void BM_Recorder_FirefoxTitleChange(benchmark::State& state) {
    const qint64 pid = QCoreApplication::applicationPid();
    Recorder recorder({BrowserInspector::firefoxID, QStringLiteral("Firefox"), pid,
                       QStringLiteral("Accueil — Mozilla Firefox"), std::nullopt});
    // The copy of the history is made once, as the program does at its first Firefox window.
    recorder.change(profile().visit(Clock::shared().now()) + QStringLiteral(" — Mozilla Firefox"));
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString title = profile().visit(Clock::shared().now());
        const qint64 before = bytesRead();
        state.ResumeTiming();
        recorder.change(title + QStringLiteral(" — Mozilla Firefox"));
        state.PauseTiming();
        read += bytesRead() - before;
        if (!recorder.tracker->current() || !recorder.tracker->current()->domain)
            state.SkipWithError("the row got no site");
        state.ResumeTiming();
    }
    counters(state, read);
}

void BM_Recorder_TerminalTitleChange(benchmark::State& state) {
    const qint64 pid = QCoreApplication::applicationPid();
    Recorder recorder({QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), pid,
                       QStringLiteral("marie@poste: ~"), std::nullopt});
    int n = 0;
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = bytesRead();
        state.ResumeTiming();
        recorder.change(QStringLiteral("marie@poste: ~/chantier-%1").arg(++n));
        state.PauseTiming();
        read += bytesRead() - before;
        state.ResumeTiming();
    }
    counters(state, read);
}

}

BENCHMARK(BM_Recorder_FirefoxTitleChange)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Recorder_TerminalTitleChange)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_TitleChange_CopyFollowed)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TitleChange_CopyMadeWhole)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
