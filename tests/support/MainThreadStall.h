#pragma once
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// For the benchmarks: runs `work` from the event loop while a 10 ms timer beats
// on the main thread and a watcher thread notes the longest time between beats,
// that is the longest the main thread went without answering its event loop.
// `work` starts what it measures and calls `finished` once, when it is over.
// Returns seconds.
inline double longestMainThreadStall(const std::function<void(std::function<void()> finished)>& work) {
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> beat{Clock::now().time_since_epoch().count()};
    std::atomic<bool> watching{true};
    std::atomic<Clock::rep> longest{0};
    std::thread watcher([&] {
        while (watching) {
            const Clock::rep gap = Clock::now().time_since_epoch().count() - beat.load();
            if (gap > longest)
                longest = gap;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { beat = Clock::now().time_since_epoch().count(); });
    ticks.start(10);
    QTimer::singleShot(20, [&] {
        work([] {
            // Let the beats show the loop answering again before stopping.
            QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
        });
    });
    QCoreApplication::exec();
    watching = false;
    watcher.join();
    return std::chrono::duration<double>(Clock::duration(longest.load())).count();
}
