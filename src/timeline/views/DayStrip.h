#pragma once
#include "app/ShellServices.h"
#include "classification/Insights.h"
#include "timeline/StripGeometry.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class AppIconWarmer;
class BlockPeek;
class Card;
class KitLabel;
class SoftButton;
class StripViewport;
class StripWheelMonitor;

// The timeline page's card showing one day as a band: the day's blocks over its
// hours, hour labels beneath, a hover card for the block under the pointer, and
// drag of a block onto a project of the sidebar. It zooms (buttons, Ctrl+− and
// Ctrl++, double-click, pinch) and pans (horizontal wheel or touchpad scrolling,
// the whole-day overview shown while zoomed). The page calls setDay() at every
// refresh; zoom, position and an open hover card survive it.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    explicit DayStrip(const ShellServices& services, QWidget* parent = nullptr);
    ~DayStrip() override;

    // The day's blocks in time order and the start of the day shown. Updates in place.
    void setDay(const std::vector<Block>& blocks, double dayStart);

    StripViewport& viewport() const { return *viewport_; }
    const std::vector<Block>& blocks() const { return blocks_; }
    const StripGeometry::HourRange& range() const { return range_; }
    QString hint() const;
    // The hover card while it shows, else null.
    BlockPeek* visiblePeek() const;
    bool listening() const;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    friend class StripTrack;
    friend class StripOverview;

    void viewportChanged();
    // The pointer at a point of the track, or gone from it.
    void hoverAt(std::optional<QPointF> trackPoint);
    void hidePeek();
    QWidget* peekHost() const;
    std::optional<QString> projectName(const Block& block) const;
    void startDrag(std::size_t index);
    // Hands the day's applications to the icon warmer, after setDay() returned.
    void warmIcons();

    ShellServices services_;
    std::unique_ptr<StripViewport> viewport_;
    std::unique_ptr<StripWheelMonitor> monitor_;
    AppIconWarmer* icons_ = nullptr;
    QTimer iconScan_;
    std::vector<Block> blocks_;
    double day_ = 0;
    StripGeometry::HourRange range_;

    Card* card_ = nullptr;
    KitLabel* hint_ = nullptr;
    SoftButton* wholeDay_ = nullptr;
    SoftButton* zoomOut_ = nullptr;
    SoftButton* zoomIn_ = nullptr;
    QWidget* track_ = nullptr;
    QWidget* overview_ = nullptr;
    QPointer<BlockPeek> peek_;
    std::optional<QPointF> hover_;  // where the pointer rests on the track
};
