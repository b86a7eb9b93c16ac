#pragma once
#include "app/ShellServices.h"
#include "timeline/DayPage.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class AIClassifier;
class BlockList;
class BlockRow;
class DayNavigator;
class DayStrip;
class DaySummaryCard;
class DebugFeed;
class EventsCard;
class KitLabel;
class PageHeader;
class QVBoxLayout;
class SoftButton;
class StatCard;

// The "Chronologie" page: one day as recorded, and where it is corrected. It
// follows every publication of the stores it shows; publications arriving
// together give one refresh, which updates the sections in place (rows kept by
// block id), so an open menu or sheet and typed text live on.
class DayView final : public QWidget {
    Q_OBJECT
public:
    explicit DayView(const ShellServices& services, QWidget* parent = nullptr);
    ~DayView() override;

    double day() const { return day_; }
    void setDay(double day);
    const DayRead& reading() const { return read_; }
    // Reads the day again now (tests and benchmarks; the page itself waits for
    // the end of a burst of publications).
    void refresh();
    int refreshes() const { return refreshes_; }

    DayNavigator* navigator() const { return navigator_; }
    DayStrip* strip() const { return strip_; }
    DaySummaryCard* summaryCard() const { return summary_; }
    EventsCard* eventsCard() const { return events_; }
    DebugFeed* feed() const { return feed_; }
    SoftButton* addTimeButton() const { return addTime_; }
    SoftButton* classifyButton() const { return classify_; }
    KitLabel* classificationResult() const { return result_; }
    KitLabel* emptyText() const { return empty_; }
    KitLabel* tip() const { return tip_; }
    KitLabel* readNotice() const { return notice_; }
    // The day's blocks, newest first; a row widget exists only for those on
    // screen or near it.
    BlockList* blockList() const { return list_; }
    // The block rows that have a widget, top to bottom.
    QList<BlockRow*> rows() const;
    BlockRow* row(const QString& blockID) const;
    // The off-computer time sheet while it is open.
    QWidget* timeSheet() const { return timeSheet_; }
    void openTimeSheet();

protected:
    void showEvent(QShowEvent*) override;

private:
    void scheduleRefresh();
    void updateRows();
    void updateClassification();

    ShellServices services_;
    double day_;
    DayRead read_;
    bool pending_ = false;
    int refreshes_ = 0;
    std::unique_ptr<AIClassifier> ai_;
    PageHeader* header_;
    DayNavigator* navigator_;
    KitLabel* notice_;
    QList<StatCard*> figures_;
    DayStrip* strip_;
    QVBoxLayout* summarySlot_;
    DaySummaryCard* summary_ = nullptr;
    QVBoxLayout* eventsSlot_;
    EventsCard* events_ = nullptr;
    KitLabel* result_;
    SoftButton* classify_;
    SoftButton* addTime_;
    KitLabel* empty_;
    KitLabel* tip_;
    BlockList* list_;
    DebugFeed* feed_;
    QPointer<QWidget> timeSheet_;
};
