#include "app/TrayHostWatch.h"

TrayHostWatch::TrayHostWatch(std::function<bool()> available, std::function<void()> appeared)
    : available_(std::move(available)), appeared_(std::move(appeared)) {}

void TrayHostWatch::start() {
    check();
    if (told_ || timer_)
        return;
    timer_ = Clock::shared().makeTimer();
    timer_->start(intervalSeconds, 1.0, true, [this] { check(); });
}

void TrayHostWatch::check() {
    if (told_ || !available_())
        return;
    told_ = true;
    if (timer_)
        timer_->stop();
    if (appeared_)
        appeared_();
}
