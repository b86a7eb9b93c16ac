#include "platform/fake/FakeNotifier.h"

namespace {
Notifier* current = nullptr;
}

FakeNotifier::FakeNotifier() : previous_(current) {
    current = this;
    Notifier::setShared(this);
}

FakeNotifier::~FakeNotifier() {
    current = previous_;
    Notifier::setShared(previous_);
}

void FakeNotifier::requestAuthorization(std::function<void(bool granted)> done) {
    ++authorizationRequests;
    if (done)
        done(grants);
}

void FakeNotifier::post(const QString& id, const QString& title, const QString& body) {
    posted.append({id, title, body});
}
