#pragma once
#include <QObject>
#include <array>
#include <optional>

class QVariantAnimation;

// The zoom and pan of the day strip: which stretch of the strip's hour range
// shows. Positions are fractions of that range (0 its left end, 1 its right
// end); the visible window runs from `start` to `start + 1/zoom`. The strip owns
// one, its overview moves it, and the wheel monitor of the views pans it through
// wheelPan(). The strip's buttons and double-click zoom through a short spring
// animation that passes through intermediate states and ends exactly where the
// plain operation would. Main thread only.
class StripViewport final : public QObject {
    Q_OBJECT
public:
    static constexpr double minZoom = 1;
    static constexpr double maxZoom = 24;
    // The levels of the zoom buttons; a pinch may stop anywhere between them.
    static constexpr std::array<double, 6> levels{1, 2, 4, 8, 16, 24};

    // How long a zoom animation runs, in milliseconds.
    static constexpr int animationMs = 300;

    // What the zoom and pan operations move.
    struct State {
        double zoom = 1;
        double start = 0;
        bool operator==(const State&) const = default;
    };

    explicit StripViewport(QObject* parent = nullptr);
    ~StripViewport() override;

    State state() const { return {zoom_, start_}; }

    double zoom() const { return zoom_; }
    double start() const { return start_; }
    // The visible width of the strip in points, written by the strip.
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    // The pointer is over the strip's track, written by the strip.
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering) { hovering_ = hovering; }

    // Sets the zoom (kept within 1 to 24) so that the fraction under `anchor`
    // (0 left edge, 1 right edge of the visible width) stays under it.
    void zoom(double to, double anchor);
    void zoomIn(double anchor);
    void zoomOut(double anchor);
    // Moves the window by dx points along the zoomed band (width × zoom long).
    void pan(double dx);
    // Centres the window on a fraction of the range.
    void center(double fraction);
    // The operations above first end a running animation at its target.

    // Animated forms of zoom(), zoomIn() and zoomOut(). Each starts from the state
    // shown now, mid-animation included, so nothing jumps back; the step forms
    // count from the level being headed for, so quick repeats keep stepping.
    void animateZoom(double to, double anchor);
    void animateZoomIn(double anchor);
    void animateZoomOut(double anchor);
    bool animating() const;
    // Where the running animation ends, or the current state.
    State target() const;
    // Ends a running animation at its target.
    void settle();

    // The state zoom(to, anchor) leaves when applied to `from`.
    static State zoomed(State from, double to, double anchor);
    // The zoom zoomIn() and zoomOut() go to from a zoom.
    static double levelAbove(double zoom);
    static double levelBelow(double zoom);
    // The state shown at `progress` (0 to 1, a little beyond on overshoot) of an
    // animation from `from` to `to`: the zoom moves geometrically and the
    // fraction under the anchor moves linearly between its two ends, so the
    // moment under the pointer stays put unless an end of the range forced it.
    static State between(State from, State to, double anchor, double progress);
    // A damped spring (response 0.25 s, damping 0.85) as an easing curve over
    // animationMs: 0 at 0, exactly 1 at 1, a slight overshoot before.
    static double spring(double progress);

    // One wheel event as the platform reports it: pixel deltas from precise
    // devices (touchpads), else line steps of a wheel.
    struct Wheel {
        double dx = 0;
        double dy = 0;
        bool precise = false;
    };
    // The pan distance a wheel event asks for, or none when the event must go on
    // to the page: only a mostly horizontal scroll over the track of a zoomed strip pans.
    std::optional<double> wheelPan(const Wheel& wheel) const;

Q_SIGNALS:
    // After every change of zoom or start.
    void changed();
    // An animation began towards target(), before its first frame.
    void targetChanged();

private:
    double clamped(double value) const;
    void set(double zoom, double start);
    void step(double progress);

    QVariantAnimation* animation_ = nullptr;
    State from_;
    State to_;
    double anchor_ = 0.5;

    double zoom_ = 1;
    double start_ = 0;
    double width_ = 1;
    bool hovering_ = false;
};
