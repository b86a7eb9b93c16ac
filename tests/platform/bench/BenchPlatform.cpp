// CPU cost of reading the front window once through the X11 backend (title,
// class, process and the application behind it). Needs an X display with an
// active window; run it under Xvfb as tests/platform/x11_backend.sh does.
#include "platform/linux/LinuxPlatform.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static std::unique_ptr<Platform> platform;

static void FrontWindowRead(benchmark::State& state) {
    for (auto _ : state) {
        auto app = platform->frontWindow().frontmost();
        benchmark::DoNotOptimize(app);
    }
}
BENCHMARK(FrontWindowRead)->MeasureProcessCPUTime()->UseRealTime();

static void IdleRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform->idleTime().secondsSinceLastInput());
}
BENCHMARK(IdleRead)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform = LinuxPlatform::create();
    if (!platform->availability().available) {
        std::fprintf(stderr, "%s\n", qPrintable(platform->availability().reason));
        return 1;
    }
    // A window of our own in front, with a title, a class and a process id.
    Display* d = XOpenDisplay(nullptr);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, 0xffffff);
    const char* title = "Mesure — lecture de la fenêtre";
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title), int(std::strlen(title)));
    XClassHint hint{const_cast<char*>("bench"), const_cast<char*>("OrvalieBench")};
    XSetClassHint(d, w, &hint);
    const long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, w);
    XSync(d, False);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w)});
    for (int i = 0; i < 100 && !platform->frontWindow().frontmost(); ++i)
        QThread::msleep(20);
    if (!platform->frontWindow().frontmost())
        std::fprintf(stderr, "Aucune fenêtre active : la mesure ne lit que la racine.\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform.reset();
    XCloseDisplay(d);
    return 0;
}
