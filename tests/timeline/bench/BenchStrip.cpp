// The day strip on a day of 5 000 short activities of alternating work (as many
// blocks): painting the track at zoom 1 and 24, one hover hit test, and one
// pointer move over the track (hit test and hover card). Figures, not a test:
//   build/tests/bench_strip
#include "app/ShellServices.h"
#include "classification/Insights.h"
#include "storage/Format.h"
#include "timeline/StripGeometry.h"
#include "timeline/StripViewport.h"
#include "timeline/views/DayStrip.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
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

struct Fixture {
    Fixture() : day(Format::calendar().startOfDay(Format::calendar().date(2026, 3, 10))), blocks(busyDay(day)) {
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

}

BENCHMARK(BM_PaintZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoom24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
