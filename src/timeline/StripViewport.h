#pragma once
#include <QObject>
#include <array>
#include <optional>

// The zoom and pan of the day strip: which stretch of the strip's hour range
// shows. Positions are fractions of that range (0 its left end, 1 its right
// end); the visible window runs from `start` to `start + 1/zoom`. The strip owns
// one, its overview moves it, and the wheel monitor of the views pans it through
// wheelPan(). Main thread only.
class StripViewport final : public QObject {
    Q_OBJECT
public:
    static constexpr double minZoom = 1;
    static constexpr double maxZoom = 24;
    // The levels of the zoom buttons; a pinch may stop anywhere between them.
    static constexpr std::array<double, 6> levels{1, 2, 4, 8, 16, 24};

    explicit StripViewport(QObject* parent = nullptr);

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

private:
    double clamped(double value) const;
    void set(double zoom, double start);

    double zoom_ = 1;
    double start_ = 0;
    double width_ = 1;
    bool hovering_ = false;
};
