#include "platform/linux/WaylandToplevels.h"

#include <algorithm>

void WaylandToplevels::created(Id id) {
    Toplevel t;
    t.order = ++created_;
    // Window keys are never reused, unlike the protocol's object ids.
    t.shown.key = t.pending.key = QStringLiteral("wl-%1").arg(t.order);
    toplevels_.insert(id, t);
}

void WaylandToplevels::title(Id id, const QString& title) {
    if (const auto it = toplevels_.find(id); it != toplevels_.end())
        it->pending.title = title;
}

void WaylandToplevels::appId(Id id, const QString& appId) {
    if (const auto it = toplevels_.find(id); it != toplevels_.end())
        it->pending.appId = appId;
}

void WaylandToplevels::activated(Id id, bool activated) {
    if (const auto it = toplevels_.find(id); it != toplevels_.end())
        it->pendingActivated = activated;
}

void WaylandToplevels::done(Id id) {
    const auto it = toplevels_.find(id);
    if (it == toplevels_.end())
        return;
    it->shown = it->pending;
    it->activated = it->pendingActivated;
    it->complete = true;
    const WindowReport report = it->shown;
    if (it->activated) {
        // Another window may still say it is active until its own "done".
        front_ = id;
        if (onFront)
            onFront(report);
    } else if (front_ == id) {
        front_.reset();
        if (onFront)
            onFront(std::nullopt);
    }
}

void WaylandToplevels::closed(Id id) {
    const auto it = toplevels_.find(id);
    if (it == toplevels_.end())
        return;
    const QString key = it->shown.key;
    toplevels_.erase(it);
    if (front_ == id)
        front_.reset();
    if (onClosed)
        onClosed(key);
}

std::vector<WindowReport> WaylandToplevels::windows() const {
    std::vector<std::pair<quint64, WindowReport>> complete;
    for (const Toplevel& t : toplevels_)
        if (t.complete)
            complete.emplace_back(t.order, t.shown);
    std::sort(complete.begin(), complete.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WindowReport> out;
    for (auto& [order, report] : complete)
        out.push_back(std::move(report));
    return out;
}

std::optional<WindowReport> WaylandToplevels::front() const {
    if (!front_)
        return std::nullopt;
    return toplevels_.value(*front_).shown;
}

void IdleWatch::idled(qint64 nowMs) {
    idledAt_ = nowMs;
    resumedAt_.reset();
}

void IdleWatch::resumed(qint64 nowMs) {
    idledAt_.reset();
    resumedAt_ = nowMs;
}

double IdleWatch::secondsSinceLastInput(qint64 nowMs) const {
    if (idledAt_)
        return double(std::max<qint64>(0, nowMs - *idledAt_) + timeoutMs_) / 1000.0;
    // Input came back at the resume and maybe since: no more than the timeout ago.
    if (resumedAt_)
        return double(std::clamp<qint64>(nowMs - *resumedAt_, 0, timeoutMs_)) / 1000.0;
    return 0;
}
