// What a new title in Firefox costs the history's reader, with a history of
// 100 000 pages and 200 000 visits (about 50 MB): Firefox records the visit,
// then the copy is brought up to date and the title looked up in it. The
// copy kept and followed through the journal, its index of titles with it,
// against a copy made whole and read whole at every title. "read" is the
// bytes read from Firefox's files per title.
// Run: build/tests/bench_firefox_history
#include "../../support/FirefoxHistory.h"
#include "platform/linux/FirefoxPlaces.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr double now = 1792400000;

struct Profile {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("p"));
    std::unique_ptr<FirefoxHistory> firefox;
    int visits = 0;
    Profile() {
        QDir().mkpath(folder);
        firefox = std::make_unique<FirefoxHistory>(FirefoxPlaces::file(folder));
        firefox->fill(100000, 200000, now);
        if (!firefox->ok()) {
            std::fprintf(stderr, "history: %s\n", qPrintable(firefox->error()));
            std::exit(1);
        }
    }
    // Firefox records a visit of a page titled as the window now is.
    QString visit() {
        const QString title = QStringLiteral("Mon compte %1").arg(++visits);
        firefox->visit(QStringLiteral("http://127.0.0.%1/compte-%2").arg(1 + visits % 3).arg(visits), title,
                       now + visits);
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

}

BENCHMARK(BM_TitleChange_CopyFollowed)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TitleChange_CopyMadeWhole)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
