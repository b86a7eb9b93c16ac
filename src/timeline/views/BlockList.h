#pragma once
#include "classification/Insights.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class BlockRow;
struct ShellServices;

// The day's block rows, newest first, in a column as tall as all of them. A busy
// day has thousands of blocks: row widgets exist only for the part of the list on
// screen and a screen's height around it, and are reused as it scrolls. A row
// keeps its widget across refreshes while its block stays in that part, and a
// row with its menu or note sheet open, or being dragged, keeps it anywhere.
// Row heights come from a hidden row that measures each shape of row once.
class BlockList final : public QWidget {
    Q_OBJECT
public:
    explicit BlockList(const ShellServices& services, QWidget* parent = nullptr);
    ~BlockList() override;

    // The day's blocks in time order; the list shows them newest first.
    void setBlocks(const std::vector<Block>& blocks);
    int count() const { return int(entries_.size()); }
    // The rows that have a widget now, top to bottom.
    QList<BlockRow*> rows() const;
    BlockRow* row(const QString& blockID) const { return live_.value(blockID); }
    // Where the row of the block at `index` (top to bottom) lies in the list.
    QRect rowRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        Block block;
        QString id;
        bool divider = false;
        QString shape;  // what decides the row's height besides the width
        mutable int width = -1;  // the width `height` is for
        mutable int height = 0;
    };

    // The rows' tops for a width, the last one being the list's height.
    const std::vector<int>& tops(int width) const;
    int measure(const Entry& entry, int width) const;
    // The part of the list in the window, clipped by every ancestor.
    QRect band() const;
    void place();
    void watchAncestors();
    BlockRow* takeRow(const Entry& entry);

    const ShellServices& services_;
    std::vector<Entry> entries_;
    QHash<QString, int> index_;        // block id → entry
    QHash<QString, BlockRow*> live_;   // block id → its row widget
    QList<BlockRow*> order_;           // live rows, top to bottom
    QList<BlockRow*> spare_;           // hidden rows waiting for a block
    QList<QPointer<QWidget>> watched_;
    // Measuring: a row never shown on screen, and what it found.
    mutable std::unique_ptr<QWidget> bench_;
    mutable BlockRow* probe_ = nullptr;
    mutable QHash<QString, int> shapeHeights_;  // width and shape → height
    mutable QHash<int, std::vector<int>> tops_;  // width → tops
    bool placing_ = false;
};
