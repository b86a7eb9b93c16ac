#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <pthread.h>
#include <thread>

// Processor time of the main thread, read from any thread.
inline double threadSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Times every event the main thread handles (a timer, a socket, a slice, a
// worker's answer, a drawing): the longest one is the longest the event loop
// waited. `Base` is QCoreApplication or QApplication.
template <class Base>
class TimedApplication : public Base {
public:
    using Base::Base;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = Base::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer wall;
        wall.start();
        const double processor = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
        const bool handled = Base::notify(receiver, event);
        --depth_;
        longestWall = std::max(longestWall, wall.nsecsElapsed() / 1e6);
        longestProcessor = std::max(longestProcessor, (threadSeconds(CLOCK_THREAD_CPUTIME_ID) - processor) * 1e3);
        return handled;
    }
    void restart() { longestWall = longestProcessor = 0; }
    // Milliseconds.
    double longestWall = 0;
    double longestProcessor = 0;

private:
    int depth_ = 0;
};

// The longest time between two beats of the main thread's event loop, and the
// most processor time the main thread used between two beats: on a machine
// busy with other work, a long gap with little processor time is the system
// not running the thread, not the thread's own work.
struct Stall {
    double wall = 0;
    double busy = 0;
};

// Calls `start` from the event loop, then lets the loop turn until `finished`,
// while a 10 ms timer beats on the main thread and a watcher thread notes the
// longest time between beats: what the window and the recorder's ticks wait at
// worst, whatever runs on the main thread meanwhile (the sheet's own work, the
// answers it takes from its workers).
inline Stall longestStall(const std::function<void()>& start, const std::function<bool()>& finished) {
    using Clock = std::chrono::steady_clock;
    clockid_t mainClock{};
    pthread_getcpuclockid(pthread_self(), &mainClock);
    std::atomic<Clock::rep> beat{Clock::now().time_since_epoch().count()};
    std::atomic<double> beatBusy{threadSeconds(mainClock)};
    std::atomic<bool> watching{true};
    std::atomic<Clock::rep> longest{0};
    std::atomic<double> busiest{0};
    std::thread watcher([&] {
        while (watching) {
            const Clock::rep gap = Clock::now().time_since_epoch().count() - beat.load();
            if (gap > longest)
                longest = gap;
            const double busy = threadSeconds(mainClock) - beatBusy.load();
            if (busy > busiest)
                busiest = busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        beat = Clock::now().time_since_epoch().count();
        beatBusy = threadSeconds(mainClock);
    });
    ticks.start(10);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!finished())
            return;
        poll.stop();
        // Let the beats show the loop answering again before stopping.
        QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    });
    QTimer::singleShot(20, [&] {
        start();
        poll.start(5);
    });
    QCoreApplication::exec();
    watching = false;
    watcher.join();
    return {std::chrono::duration<double>(Clock::duration(longest.load())).count(), busiest.load()};
}

// The same for work that calls `finished` once, when it is over. Returns seconds.
inline double longestMainThreadStall(const std::function<void(std::function<void()> finished)>& work) {
    bool done = false;
    return longestStall([&] { work([&done] { done = true; }); }, [&done] { return done; }).wall;
}
