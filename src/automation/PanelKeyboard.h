#pragma once
#include <functional>
#include <memory>

class HotKey;
class Timer;

// The switcher panel's hold on the keyboard, taken by a grab (X11) that the
// server refuses while another one lasts. The hot key's own grab lasts until
// its key is let go, however long it is held: while the key is down nothing is
// asked, and the grab is asked for again at its release. After that, or at once
// when the panel opens without the key held, it is asked every 25 ms for 3 s,
// for a panel not yet on screen or a slow server; one that is never given is
// logged once. Lives as long as the switcher; one opening at a time.
class PanelKeyboard {
public:
    // `grab` asks the server once and says whether the panel holds the keyboard.
    PanelKeyboard(const HotKey& key, std::function<bool()> grab);
    ~PanelKeyboard();

    // The panel opened: the keyboard is taken, now or once the key is let go.
    void start();
    // The hot key was let go.
    void keyReleased();
    // The panel closed: nothing more is asked.
    void stop();

    bool holds() const { return state_ == State::held; }

    static constexpr double retryInterval = 0.025;  // seconds
    static constexpr int retries = 120;

private:
    enum class State { idle, waitingForRelease, retrying, held, refused };

    void ask();

    const HotKey& key_;
    std::function<bool()> grab_;
    std::unique_ptr<Timer> timer_;
    State state_ = State::idle;
    int retriesLeft_ = 0;
};
