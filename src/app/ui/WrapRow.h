#pragma once
#include <QLayout>
#include <QList>

// A row of items that stays one line while it fits and wraps onto more lines
// when the width given is too small, so nothing is ever cut on the right.
// On one line it behaves as a horizontal box: items at their ideal widths (an
// item with a stretch may shrink to its minimum), the
// space left to the items with a stretch, else to the gap marked by addStretch()
// (the items after it sit at the right end). Once wrapped, each line starts at
// the left edge. In columns mode the items are cells of equal width, as many
// per line as fit at their minimum widths, the lines balanced (5 items: 3 + 2);
// on one line their pixels are those of a QHBoxLayout of equal stretches.
class WrapRow final : public QLayout {
    Q_OBJECT
public:
    explicit WrapRow(QWidget* parent = nullptr, int spacing = 10, int lineSpacing = 12);
    ~WrapRow() override;

    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::AlignVCenter);
    void addLayout(QLayout* layout, int stretch = 0, Qt::Alignment alignment = Qt::AlignVCenter);
    // The items added after it are pushed to the right end of a line they share with the ones before.
    void addStretch();
    void setColumns(bool columns);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int stretch;
        Qt::Alignment alignment;
    };
    // The rectangles of the visible items for an inner width; returns the height used.
    int arrange(int width, QList<QPair<QLayoutItem*, QRect>>* placed) const;
    QList<Entry> visible() const;

    QList<Entry> items_;
    int split_ = -1;  // index of the first item after the stretch
    int spacing_;
    int lineSpacing_;
    bool columns_ = false;
};
