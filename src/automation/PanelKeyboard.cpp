#include "automation/PanelKeyboard.h"

#include "platform/Clock.h"
#include "platform/HotKey.h"
#include "platform/Log.h"

PanelKeyboard::PanelKeyboard(const HotKey& key, std::function<bool()> grab)
    : key_(key), grab_(std::move(grab)), timer_(Clock::shared().makeTimer()) {}

PanelKeyboard::~PanelKeyboard() = default;

void PanelKeyboard::start() {
    retriesLeft_ = retries;
    ask();
}

void PanelKeyboard::keyReleased() {
    if (state_ != State::waitingForRelease && state_ != State::retrying)
        return;
    // The hot key's grab ended with the release: a full round of asking from here.
    retriesLeft_ = retries;
    ask();
}

void PanelKeyboard::stop() {
    timer_->stop();
    state_ = State::idle;
}

void PanelKeyboard::ask() {
    if (grab_()) {
        timer_->stop();
        state_ = State::held;
        qCInfo(logURL, "Sélecteur rapide ouvert, clavier pris");
        return;
    }
    // The hot key's grab holds the keyboard till the release, which says when to ask again.
    if (key_.isHeld()) {
        timer_->stop();
        state_ = State::waitingForRelease;
        return;
    }
    if (retriesLeft_ <= 0) {
        timer_->stop();
        state_ = State::refused;
        qCWarning(logURL, "Sélecteur rapide : le clavier n'a pas pu être pris");
        return;
    }
    --retriesLeft_;
    state_ = State::retrying;
    if (!timer_->isActive())
        timer_->start(retryInterval, 0, true, [this] { ask(); });
}
