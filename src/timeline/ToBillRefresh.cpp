#include "timeline/ToBillRefresh.h"

#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"

#include <QPointer>
#include <algorithm>

namespace {

// The file, the day the totals end and the four figures.
const QString lastKey = QStringLiteral("toBillLast");

QString fileOf(Workspace& workspace) {
    if (!workspace.store())
        return {};
    const QString path = workspace.store()->db().path();
    return path == QLatin1String(":memory:") ? QString() : path;
}

}  // namespace

ToBillRefresh::ToBillRefresh(Workspace& workspace, QObject* parent)
    // The minute counts the time asleep: after a wake the totals are read at
    // once when a minute has passed, not a minute after the wake.
    : QObject(parent), workspace_(workspace), timer_(Clock::shared().makeSleepCountingTimer()) {
    connect(&workspace_, &Workspace::totalsChanged, this, [this] {
        if (isRunning())
            pass();
    });
    connect(&workspace_, &Workspace::recomputingChanged, this, &ToBillRefresh::changed);
    last_ = readLast();
}

std::optional<BillingTotals> ToBillRefresh::totals() const {
    if (totals_)
        return totals_;
    // Not yet read: the last totals stand only while they are marked as being updated.
    if (last_ && workspace_.recomputing())
        return last_->totals;
    return std::nullopt;
}

double ToBillRefresh::through() const { return !totals_ && last_ ? last_->through : through_; }

bool ToBillRefresh::updating() const { return totals() && workspace_.recomputing(); }

std::optional<ToBillRefresh::Last> ToBillRefresh::readLast() const {
    const QString file = fileOf(workspace_);
    const QStringList values = Settings::standard().stringList(lastKey);
    if (file.isEmpty() || values.size() != 6 || values[0] != file)
        return std::nullopt;
    bool ok[5] = {};
    Last last;
    last.through = values[1].toDouble(&ok[0]);
    last.totals.toBillCents = values[2].toLongLong(&ok[1]);
    last.totals.toBillSeconds = values[3].toDouble(&ok[2]);
    last.totals.billedCents = values[4].toLongLong(&ok[3]);
    last.totals.paidCents = values[5].toLongLong(&ok[4]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return std::nullopt;
    return last;
}

void ToBillRefresh::keepLast() {
    const QString file = fileOf(workspace_);
    if (file.isEmpty() || !totals_)
        return;
    if (last_ && last_->through == through_ && last_->totals == *totals_)
        return;
    last_ = Last{*totals_, through_};
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    Settings::standard().setList(lastKey, {file, number(through_), QString::number(totals_->toBillCents),
                                           number(totals_->toBillSeconds), QString::number(totals_->billedCents),
                                           QString::number(totals_->paidCents)});
}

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
        self->keepLast();
        Q_EMIT self->changed();
    });
}
