#include "automation/HoverSpring.h"

#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Close enough to rest to stop: a thousandth of the way.
constexpr double rest = 0.001;
}

double HoverSpring::step(double t, double response) {
    if (t <= 0)
        return 0;
    const double w = 2 * std::numbers::pi / response;
    return 1 - (1 + w * t) * std::exp(-w * t);
}

HoverSpring::HoverSpring(double response, QObject* parent) : QObject(parent), response_(response) {
    // The time the step response takes to come within `rest` of 1.
    double t = 0;
    while (1 - step(t, response_) > rest)
        t += 0.001;
    duration_ = t;
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(duration_);
    animation_->setDuration(int(std::ceil(duration_ * 1000)));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        elapsed_ = v.toDouble();
        Q_EMIT changed();
    });
    elapsed_ = duration_;
}

double HoverSpring::eased() const {
    // Normalised so the last frame is exactly at rest.
    return elapsed_ >= duration_ ? 1.0 : step(elapsed_, response_) / step(duration_, response_);
}

double HoverSpring::amount(std::int64_t key) const {
    const auto found = from_.find(key);
    const double from = found == from_.end() ? 0.0 : found->second;
    const double to = target_ == key ? 1.0 : 0.0;
    return std::clamp(from + (to - from) * eased(), 0.0, 1.0);
}

double HoverSpring::strongest() const {
    double out = 0;
    for (const auto& [key, from] : from_)
        out = std::max(out, amount(key));
    if (target_)
        out = std::max(out, amount(*target_));
    return out;
}

bool HoverSpring::animating() const { return animation_->state() == QAbstractAnimation::Running; }

void HoverSpring::setTarget(std::optional<std::int64_t> key) {
    if (key == target_)
        return;
    // Every item starts again from where it stands.
    std::map<std::int64_t, double> now;
    for (const auto& [k, from] : from_)
        if (const double a = amount(k); a > 0)
            now[k] = a;
    if (target_)
        if (const double a = amount(*target_); a > 0)
            now[*target_] = a;
    from_ = std::move(now);
    target_ = key;
    elapsed_ = 0;
    animation_->stop();
    animation_->start();
    Q_EMIT changed();
}
