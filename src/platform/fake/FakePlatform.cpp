#include "platform/fake/FakePlatform.h"

namespace {
// The platform installed before this one; Platform keeps no getter for it.
Platform* current = nullptr;
}

FakePlatform::FakePlatform() : previous_(current) {
    current = this;
    Platform::setShared(this);
}

FakePlatform::~FakePlatform() {
    current = previous_;
    Platform::setShared(previous_);
}
