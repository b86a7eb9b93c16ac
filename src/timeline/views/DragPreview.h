#pragma once
#include "classification/Insights.h"

#include <QPixmap>
#include <QWidget>

// The pill under the pointer while a block is dragged onto a project: a dot in
// the block's colour, its title and "start–end · duration". It carries nothing;
// the drag's data is BlockDrag's.
class DragPreview final : public QWidget {
    Q_OBJECT
public:
    explicit DragPreview(Block block, QWidget* parent = nullptr);

    QString title() const;
    QString timeText() const;
    QSize sizeHint() const override;

    // The pill drawn on a transparent picture at a device pixel ratio, for QDrag.
    static QPixmap pixmap(const Block& block, double devicePixelRatio);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paint(QPainter& painter) const;
    Block block_;
};
