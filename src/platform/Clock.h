#pragma once
#include <QDateTime>
#include <functional>
#include <memory>

// A repeating or one-shot timer owned by the component that schedules it.
class Timer {
public:
    virtual ~Timer() = default;
    // Calls `fire` every `interval` seconds (once when `repeating` is false);
    // `tolerance` lets the system coalesce wake-ups.
    virtual void start(double interval, double tolerance, bool repeating, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Every "now" and every timer of the program goes through a clock, so tests can
// walk through midnight, a week or a break without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970 (UTC).
    virtual double now() const = 0;
    // A timer whose interval runs while the computer is awake only, as the
    // system's monotonic clock does: right for ticks that sample the present.
    virtual std::unique_ptr<Timer> makeTimer() = 0;
    // A timer whose interval also runs while the computer sleeps: one that fell
    // due during a sleep fires at once on waking, a repeating one once.
    virtual std::unique_ptr<Timer> makeSleepCountingTimer() = 0;

    QDateTime nowDateTime() const;

    // The clock of the running program (the system clock unless replaced).
    static Clock& shared();
    // Replaces the shared clock; nullptr restores the system clock. Not owned.
    static void setShared(Clock* clock);
};

class SystemClock final : public Clock {
public:
    double now() const override;
    std::unique_ptr<Timer> makeTimer() override;
    // On Linux a timer on CLOCK_BOOTTIME; a plain timer where that cannot be made.
    std::unique_ptr<Timer> makeSleepCountingTimer() override;
};
