#pragma once
#include <QObject>
#include <cstdint>
#include <map>
#include <optional>

class QVariantAnimation;

// The hover of a set of items (the pie's slices, the leaf's quarters) moving on
// a critically damped spring: when the item under the pointer changes, it rises
// towards 1 while every other one goes back towards 0, each from where it
// stands, so a quick move between items never jumps. Animation runs on Qt's
// animation timer: it is drawing, not time the program records.
class HoverSpring final : public QObject {
    Q_OBJECT
public:
    // `response` is the spring's period in seconds (damping fraction 1).
    explicit HoverSpring(double response, QObject* parent = nullptr);

    // The item now under the pointer, none for none; the same target again does nothing.
    void setTarget(std::optional<std::int64_t> key);
    std::optional<std::int64_t> target() const { return target_; }
    // How far an item is hovered: 0 at rest, 1 fully (never beyond: no overshoot).
    double amount(std::int64_t key) const;
    // The largest amount of all items.
    double strongest() const;
    bool animating() const;
    // How long a change takes to come to rest, in seconds.
    double duration() const { return duration_; }
    // The animation that moves it (a test may set its time).
    QVariantAnimation* animation() const { return animation_; }

    // The unit step response of a critically damped spring of period `response`
    // at `t` seconds: 0 at 0, rising without overshoot towards 1.
    static double step(double t, double response);

Q_SIGNALS:
    void changed();

private:
    double eased() const;

    double response_;
    double duration_;
    std::optional<std::int64_t> target_;
    std::map<std::int64_t, double> from_;  // amounts when the target last changed
    double elapsed_ = 0;                    // seconds since then
    QVariantAnimation* animation_;
};
