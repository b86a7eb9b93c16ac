// The day strip on a day of 5 000 short activities of alternating work (as many
// blocks): painting the track at zoom 1 and 24, one hover hit test, and one
// pointer move over the track (hit test and hover card); and the first hover
// card of a day whose applications' icons were never loaded, cold and after the
// strip warmed them (the system's own applications and icons). Figures, not a test:
//   build/tests/bench_strip
#include "app/ShellServices.h"
#include "app/ui/AppIcon.h"
#include "classification/Insights.h"
#include "storage/Format.h"
#include "timeline/StripGeometry.h"
#include "timeline/StripViewport.h"
#include "timeline/views/BlockPeek.h"
#include "timeline/views/DayStrip.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int activities = 5000;

// Three projects in turn, so no short block folds into its neighbours: one block per activity.
std::vector<Block> busyDay(double day) {
    std::vector<Project> projects(3);
    const char* names[] = {"Refonte", "Support", "Atelier"};
    const char* colours[] = {"teal", "peach", "green"};
    for (int i = 0; i < 3; ++i) {
        projects[i].id = i + 1;
        projects[i].name = QString::fromLatin1(names[i]);
        projects[i].color = QString::fromLatin1(colours[i]);
    }
    std::vector<Classified> items;
    double t = Format::calendar().atTime(day, 6, 0);
    for (int i = 0; i < activities; ++i) {
        Classified c;
        c.activity.id = i + 1;
        c.activity.start = t;
        c.activity.end = t + 10;
        c.activity.appName = QStringLiteral("Éditeur");
        c.activity.bundleID = QStringLiteral("org.example.editor");
        c.activity.title = QStringLiteral("Fichier %1").arg(i % 17);
        c.project = projects[i % 3];
        items.push_back(c);
        t += 12;
    }
    return Insights::blocks(items);
}

double benchDay() { return Format::calendar().startOfDay(Format::calendar().date(2026, 3, 10)); }

// A shown strip holding a day's blocks.
struct Fixture {
    explicit Fixture(std::vector<Block> dayBlocks = busyDay(benchDay())) : day(benchDay()), blocks(std::move(dayBlocks)) {
        strip = new DayStrip(services, &window);
        strip->setDay(blocks, day);
        window.resize(1240, 200);
        strip->resize(1200, 160);
        window.show();
        QApplication::processEvents();
        track = strip->findChild<QWidget*>(QStringLiteral("stripTrack"));
    }
    ShellServices services;
    QWidget window;
    double day;
    std::vector<Block> blocks;
    DayStrip* strip = nullptr;
    QWidget* track = nullptr;
};

// Made after the application object and destroyed before it.
std::unique_ptr<Fixture> shared;
Fixture& fixture() {
    if (!shared)
        shared = std::make_unique<Fixture>();
    return *shared;
}

void paintAt(benchmark::State& state, double zoom) {
    Fixture& f = fixture();
    f.strip->viewport().zoom(1, 0.5);
    f.strip->viewport().zoom(zoom, 0.5);
    QImage image(f.track->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        f.track->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["blocs"] = double(f.blocks.size());
}

void BM_PaintZoom1(benchmark::State& state) { paintAt(state, 1); }
void BM_PaintZoom24(benchmark::State& state) { paintAt(state, 24); }

// The worst place for the linear scan: the day's last block.
void BM_HoverHitTest(benchmark::State& state) {
    Fixture& f = fixture();
    f.strip->viewport().zoom(1, 0.5);
    const auto& range = f.strip->range();
    const double w = f.track->width();
    const double x = w * (f.blocks.back().start() + 3 - range.lo) / range.span;
    for (auto _ : state)
        benchmark::DoNotOptimize(StripGeometry::hitTest(f.blocks, x, 10, w, range, f.strip->viewport()));
}

// A pointer move over the track: the hit test and the hover card shown for another block.
void BM_HoverMove(benchmark::State& state) {
    Fixture& f = fixture();
    f.strip->viewport().zoom(24, 0.5);
    const double w = f.track->width();
    bool left = false;
    for (auto _ : state) {
        const QPointF p(left ? w * 0.25 : w * 0.75, 10);
        left = !left;
        QMouseEvent e(QEvent::MouseMove, p, f.track->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.track, &e);
    }
}


// Two blocks of four installed applications each.
std::vector<Block> appBlocks(double day) {
    const char* apps[] = {"libreoffice-startcenter", "vim", "tint2", "display-im6.q16"};
    std::vector<Block> blocks;
    for (int b = 0; b < 2; ++b) {
        std::vector<Classified> items;
        for (int i = 0; i < 4; ++i) {
            Classified c;
            c.activity.id = b * 10 + i + 1;
            c.activity.start = Format::calendar().atTime(day, 9 + 2 * b, 0) + i * 600;
            c.activity.end = c.activity.start + 600;
            c.activity.appName = QString::fromLatin1(apps[i]);
            c.activity.bundleID = QString::fromLatin1(apps[i]);
            c.project = Project{};
            c.project->id = 1;
            c.project->name = QStringLiteral("Refonte");
            c.project->color = QStringLiteral("teal");
            items.push_back(c);
        }
        blocks.push_back(Block{items});
    }
    return blocks;
}

std::unique_ptr<Fixture> cards;

// From a pointer move onto a block to its card painted, with no icon loaded
// before, or with the strip given the time to warm them after setDay().
void firstCard(benchmark::State& state, bool warmed) {
    if (!cards)
        cards = std::make_unique<Fixture>(appBlocks(benchDay()));
    Fixture& f = *cards;
    std::size_t block = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppIcon::clearCache();
        QPixmapCache::clear();
        block = 1 - block;
        f.strip->setDay(f.blocks, f.day);
        if (warmed)
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
        state.ResumeTiming();
        const auto& range = f.strip->range();
        const QPointF p(f.track->width() * (f.blocks[block].start() + 60 - range.lo) / range.span, 10);
        QMouseEvent e(QEvent::MouseMove, p, f.track->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.track, &e);
        if (BlockPeek* peek = f.strip->visiblePeek())
            benchmark::DoNotOptimize(peek->grab());
        if (!warmed) {
            // The warming queued by setDay() must not run inside the next measure.
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

void BM_FirstCardColdIcons(benchmark::State& state) { firstCard(state, false); }
void BM_FirstCardWarmedIcons(benchmark::State& state) { firstCard(state, true); }

}

BENCHMARK(BM_PaintZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoom24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstCardColdIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstCardWarmedIcons)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    cards.reset();
    return 0;
}
