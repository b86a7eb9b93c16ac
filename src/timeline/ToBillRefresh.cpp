#include "timeline/ToBillRefresh.h"

#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Format.h"

#include <QPointer>

ToBillRefresh::ToBillRefresh(Workspace& workspace, QObject* parent)
    // The minute counts the time asleep: after a wake the totals are read at
    // once when a minute has passed, not a minute after the wake.
    : QObject(parent), workspace_(workspace), timer_(Clock::shared().makeSleepCountingTimer()) {
    connect(&workspace_, &Workspace::totalsChanged, this, [this] {
        if (isRunning())
            pass();
    });
    connect(&workspace_, &Workspace::recomputingChanged, this, &ToBillRefresh::changed);
}

bool ToBillRefresh::updating() const { return totals_ && workspace_.recomputing(); }

ToBillRefresh::~ToBillRefresh() { stop(); }

void ToBillRefresh::start() {
    if (timer_->isActive())
        return;
    pass();
    // No tolerance: the figure is a minute old at most.
    timer_->start(interval, 0, true, [this] { pass(); });
}

void ToBillRefresh::stop() { timer_->stop(); }

bool ToBillRefresh::isRunning() const { return timer_->isActive(); }

void ToBillRefresh::pass() {
    // A pass still reading a cold history is not replaced by the next one,
    // which would start its read over and never answer. A pass whose request
    // another reader replaced gets no answer: once the workspace is idle, ask again.
    if (reading_ && workspace_.reading())
        return;
    reading_ = true;
    ++passes_;
    const double through = Format::calendar().startOfDay(Clock::shared().now());
    QPointer<ToBillRefresh> self(this);
    workspace_.requestTotals(Insights::distantPast, through, [self, through](const SpanTotals& totals) {
        if (!self)
            return;
        self->reading_ = false;
        ++self->answers_;
        if (const auto& error = self->workspace_.readError()) {
            qCWarning(logBilling, "À facturer : lecture impossible, totaux précédents gardés : %s",
                      qUtf8Printable(*error));
            return;
        }
        if (self->totals_ == totals.billing && self->through_ == through)
            return;
        self->totals_ = totals.billing;
        self->through_ = through;
        Q_EMIT self->changed();
    });
}
