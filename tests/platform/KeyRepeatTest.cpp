#include "platform/KeyRepeat.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct KeyEvent {
    bool press;
    std::uint32_t time;
};
KeyEvent P(std::uint32_t time) { return {true, time}; }
KeyEvent R(std::uint32_t time) { return {false, time}; }

struct Sequence {
    std::string name;
    std::vector<KeyEvent> events;
    std::vector<std::uint32_t> newPresses;  // the times of the presses that count
    bool heldAtEnd;
};

}

TEST(KeyRepeat, CountsOnlyNewPresses) {
    const std::uint32_t late = 0xFFFFFF00u;  // the server's clock wraps around in 49 days
    const std::vector<Sequence> sequences{
        {"held, X11's repeats (a release and a press at one time)",
         {P(100), R(760), P(760), R(800), P(800), R(840), P(840), R(1600)}, {100}, false},
        {"short presses", {P(100), R(180), P(400), R(470), P(900), R(960)}, {100, 400, 900}, false},
        {"pressed and released within one millisecond", {P(100), R(100), P(300), R(350)}, {100, 300}, false},
        {"held again after a short press", {P(100), R(180), P(400), R(1060), P(1060), R(1100), P(1100), R(1900), P(2500)},
         {100, 400, 2500}, true},
        {"repeats as presses alone, once releases are reported", {P(100), R(180), P(400), P(1060), P(1100), R(1900), P(2500)},
         {100, 400, 2500}, true},
        // The repeats' releases went to another window after the switcher's grab
        // ended; its presses come back to the key's own grab.
        {"repeats whose releases another window got", {P(100), R(180), P(400), R(1060), P(1060), P(1100), P(1140), R(1900)},
         {100, 400}, false},
        // The release of an earlier press, read after the next press (two connections).
        {"a release reported late", {P(100), R(180), P(400), R(180), P(1060), P(1100), R(1900), P(2500)},
         {100, 400, 2500}, true},
        {"a release reported late leaves the key down", {P(100), R(180), P(400), R(180)}, {100, 400}, true},
        // A portal that sends no deactivation: every activation counts.
        {"no release ever reported", {P(100), P(400), P(900)}, {100, 400, 900}, true},
        {"held across the clock's wrap", {P(late), R(late + 660), P(late + 660), R(late + 700), P(late + 700),
                                          R(late + 900), P(late + 1200)},
         {late, late + 1200}, true},
    };
    for (const Sequence& sequence : sequences) {
        KeyRepeat repeat;
        std::vector<std::uint32_t> counted;
        for (const KeyEvent& event : sequence.events) {
            if (!event.press)
                repeat.release(event.time);
            else if (repeat.press(event.time))
                counted.push_back(event.time);
        }
        EXPECT_EQ(counted, sequence.newPresses) << sequence.name;
        EXPECT_EQ(repeat.held(), sequence.heldAtEnd) << sequence.name;
    }
}
