#include "platform/linux/BootTimeTimer.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

timespec toTimespec(double seconds) {
    // A zero value would disarm the timer: the shortest wait is a microsecond.
    const double s = std::max(seconds, 1e-6);
    timespec t{};
    t.tv_sec = static_cast<time_t>(std::floor(s));
    t.tv_nsec = static_cast<long>((s - std::floor(s)) * 1e9);
    return t;
}

}

std::unique_ptr<BootTimeTimer> BootTimeTimer::create() {
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<BootTimeTimer>(new BootTimeTimer(fd));
}

BootTimeTimer::BootTimeTimer(int fd) : fd_(fd) {}

BootTimeTimer::~BootTimeTimer() {
    notifier_.reset();
    ::close(fd_);
}

void BootTimeTimer::start(double interval, double, bool repeating, std::function<void()> fire) {
    stop();
    fire_ = std::move(fire);
    repeating_ = repeating;
    itimerspec spec{};
    spec.it_value = toTimespec(interval);
    if (repeating)
        spec.it_interval = spec.it_value;
    if (timerfd_settime(fd_, 0, &spec, nullptr) != 0)
        return;
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { expired(); });
    }
    notifier_->setEnabled(true);
    active_ = true;
}

void BootTimeTimer::stop() {
    if (!active_)
        return;
    active_ = false;
    const itimerspec disarm{};
    timerfd_settime(fd_, 0, &disarm, nullptr);
    if (notifier_)
        notifier_->setEnabled(false);
    // An expiration read by nobody would wake the notifier after a restart.
    std::uint64_t expirations = 0;
    while (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
}

void BootTimeTimer::expired() {
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
        return;
    if (!repeating_)
        stop();
    // The callback may stop or restart this timer, or destroy its owner: it goes last.
    auto fire = fire_;
    if (fire)
        fire();
}
