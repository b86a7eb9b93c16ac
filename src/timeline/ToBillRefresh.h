#pragma once
#include "storage/BillingTotals.h"

#include <QObject>
#include <memory>
#include <optional>

class Timer;
class Workspace;

// The dashboard's to-bill totals over the whole history up to the day under
// way, which the dashboard reads itself with its other figures: one pass
// as soon as it starts, then one every 60 seconds on the clock, counting the
// time the computer sleeps, until it stops or is destroyed. Each pass reads through the workspace's day digests, the
// missing past days on a worker thread, so the window never waits on ten years.
// A pass whose read fails keeps the totals of the last good one (and logs why):
// a half-read history must never show as a smaller amount to bill. When the
// workspace says its totals may have changed (an edit, a rule), a pass runs at
// once; while the workspace recomputes its digests the last totals stay,
// marked as being updated: those of this pass or, on a page just opened or a
// launch that recomputes, the last ones shown over the same file.
class ToBillRefresh final : public QObject {
    Q_OBJECT
public:
    static constexpr double interval = 60;

    explicit ToBillRefresh(Workspace& workspace, QObject* parent = nullptr);
    ~ToBillRefresh() override;

    void start();
    void stop();
    bool isRunning() const;
    // None until the first pass has answered without failure, except while
    // the workspace recomputes: the last totals shown then.
    std::optional<BillingTotals> totals() const;
    // Where the totals end: the start of the day their pass ran on.
    double through() const;
    // The totals shown are being recomputed.
    bool updating() const;
    // Passes asked for and passes answered, failed ones included.
    int passes() const { return passes_; }
    int answers() const { return answers_; }

Q_SIGNALS:
    // New totals, or a change of updating().
    void changed();

private:
    void pass();
    // The last totals shown over this workspace's file, kept across pages and launches.
    struct Last {
        BillingTotals totals;
        double through = 0;
    };
    std::optional<Last> readLast() const;
    // Written only when they changed: a pass runs every minute.
    void keepLast();

    Workspace& workspace_;
    std::unique_ptr<Timer> timer_;
    std::optional<BillingTotals> totals_;
    double through_ = 0;
    std::optional<Last> last_;
    bool reading_ = false;
    int passes_ = 0;
    int answers_ = 0;
};
