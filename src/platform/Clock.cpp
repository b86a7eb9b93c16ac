#include "platform/Clock.h"

#include "platform/linux/BootTimeTimer.h"

#include <QTimer>

namespace {
class QtTimer final : public Timer {
public:
    void start(double interval, double tolerance, bool repeating, std::function<void()> fire) override {
        stop();
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(!repeating);
        // Coarse timers allow the wake-up to move by a few percent, like a tolerance.
        timer_->setTimerType(tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
        timer_->setInterval(static_cast<int>(interval * 1000.0));
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), std::move(fire));
        timer_->start();
    }
    void stop() override {
        if (timer_)
            timer_->stop();
        timer_.reset();
    }
    bool isActive() const override { return timer_ && timer_->isActive(); }

private:
    std::unique_ptr<QTimer> timer_;
};

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}
Clock* replaced = nullptr;
}

QDateTime Clock::nowDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now() * 1000.0));
}

Clock& Clock::shared() { return replaced ? *replaced : systemClock(); }

void Clock::setShared(Clock* clock) { replaced = clock; }

double SystemClock::now() const {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

std::unique_ptr<Timer> SystemClock::makeTimer() { return std::make_unique<QtTimer>(); }

std::unique_ptr<Timer> SystemClock::makeSleepCountingTimer() {
    if (std::unique_ptr<BootTimeTimer> timer = BootTimeTimer::create())
        return timer;
    return std::make_unique<QtTimer>();
}
