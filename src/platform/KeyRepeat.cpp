#include "platform/KeyRepeat.h"

bool KeyRepeat::press(std::uint32_t time) {
    const bool repeat = (releasedAt_ && *releasedAt_ == time) || (held_ && releasesReported_);
    held_ = true;
    pressedAt_ = time;
    return !repeat;
}

void KeyRepeat::release(std::uint32_t time) {
    if (pressedAt_ && static_cast<std::int32_t>(time - *pressedAt_) < 0)
        return;
    held_ = false;
    releasesReported_ = true;
    releasedAt_ = time;
}
