#pragma once
#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <optional>

// Lines its items up left to right at their ideal sizes and starts a new row when
// the next item would pass the right edge, unless it is the first of its row.
// Items are `spacing` apart in a row and rows `spacing` apart. An item wider than
// the layout gets a row of its own and the layout's width, but never less than
// its minimum: a widget that names a minimum size and may shrink (a chip whose
// text ends in "…") gives way; any other keeps its ideal width and runs past the
// right edge.
class FlowLayout final : public QLayout {
    Q_OBJECT
public:
    // The width used when none is given (an unconstrained parent).
    static constexpr double defaultWidth = 600;

    struct Arrangement {
        QSizeF size;              // the width given (or 600) by the rows' heights plus spacings
        QList<QPointF> positions; // top-left corner of each item, relative to the layout's corner
    };
    // The rule itself, on the items' ideal sizes.
    static Arrangement arrange(const QList<QSizeF>& ideal, std::optional<double> width, double spacing);

    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8);
    explicit FlowLayout(int spacing);
    ~FlowLayout() override;

    int spacing() const { return spacing_; }
    void setSpacing(int spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void invalidate() override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Sizes {
        QList<QSizeF> ideal;
        QList<double> least;  // the narrowest each item may be
    };
    // One of each per item in order; rebuilt whenever the items change.
    const Sizes& sizes() const;
    const QList<QSizeF>& ideal() const { return sizes().ideal; }

    QList<QLayoutItem*> items_;
    int spacing_;
    mutable std::optional<Sizes> cache_;
};
