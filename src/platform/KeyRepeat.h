#pragma once
#include <cstdint>
#include <optional>

// Tells a new press of a key from the repeats of a key held down, given its
// presses and releases with their times (milliseconds of the source's clock,
// which wraps). An X server repeats a held key as a release and a press at one
// time. A press with no release since the last one is a repeat too: a desktop
// portal reports the release apart, and on X11 the repeat's release may have
// gone to another window. A source that has not reported any release yet gets
// each of its presses counted, so that none is lost to a release it never sends.
class KeyRepeat {
public:
    // Whether a press at this time is a new one (false: a repeat of the held key).
    bool press(std::uint32_t time);
    // A release reported late, older than the last press, does not end the hold.
    void release(std::uint32_t time);
    // Whether the key is down: pressed, and not released since.
    bool held() const { return held_; }

private:
    bool held_ = false;
    bool releasesReported_ = false;
    std::optional<std::uint32_t> pressedAt_;
    std::optional<std::uint32_t> releasedAt_;
};
