#pragma once
#include <QAbstractAnimation>
#include <QCoreApplication>
#include <functional>

// Qt's animations moved by the test, never by the wall clock: while one of these
// exists, an animation of this thread advances only by the frames the test plays,
// so its outcome is the same on an idle machine and on a busy one.
class AnimationClock final : public QAnimationDriver {
public:
    // A frame of a 60 Hz display.
    static constexpr int frameMilliseconds = 16;

    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    qint64 elapsed() const override { return elapsed_; }

    // One frame. Animations started since the last one begin first: Qt
    // registers them from the event loop.
    void frame(int milliseconds = frameMilliseconds) {
        QCoreApplication::processEvents();
        elapsed_ += milliseconds;
        advance();
    }
    // Frames until `done` holds: false when it still does not after `frames`
    // of them (a minute of animation time by default).
    bool playUntil(const std::function<bool()>& done, int frames = 60000 / frameMilliseconds) {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }

protected:
    // The animation time counts from each start of the driver, as Qt's own does.
    void start() override {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
};
