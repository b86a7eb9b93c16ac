#include "app/ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

FlowLayout::Arrangement FlowLayout::arrange(const QList<QSizeF>& ideal, std::optional<double> width, double spacing) {
    const double W = width.value_or(defaultWidth);
    Arrangement result;
    if (ideal.isEmpty()) {
        result.size = QSizeF(W, 0);
        return result;
    }
    double x = 0, y = 0, h = 0;
    for (const QSizeF& s : ideal) {
        if (x > 0 && x + s.width() > W) {
            y += h + spacing;
            h = 0;
            x = 0;
        }
        result.positions << QPointF(x, y);
        x += s.width() + spacing;
        h = std::max(h, s.height());
    }
    result.size = QSizeF(W, y + h);
    return result;
}

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::FlowLayout(int spacing) : FlowLayout(nullptr, spacing) {}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setSpacing(int spacing) {
    spacing_ = spacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

void FlowLayout::invalidate() {
    cache_.reset();
    QLayout::invalidate();
}

const FlowLayout::Sizes& FlowLayout::sizes() const {
    if (!cache_) {
        Sizes sizes;
        sizes.ideal.reserve(items_.size());
        sizes.least.reserve(items_.size());
        for (QLayoutItem* item : items_) {
            const QSizeF ideal(item->sizeHint());
            double least = ideal.width();
            // A widget without a minimum of its own would count as none wide: it keeps its ideal width.
            if (QWidget* w = item->widget(); w && w->minimumSizeHint().isValid())
                least = std::min(least, double(item->minimumSize().width()));
            sizes.ideal << ideal;
            sizes.least << least;
        }
        cache_ = std::move(sizes);
    }
    return *cache_;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const double inner = std::max(0, width - m.left() - m.right());
    return int(std::ceil(arrange(ideal(), inner, spacing_).size.height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSizeF s = arrange(ideal(), std::nullopt, spacing_).size;
    return QSize(int(std::ceil(s.width())) + m.left() + m.right(), int(std::ceil(s.height())) + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    // Narrow enough for the widest item and as tall as the tallest: the real
    // height follows from the width given (heightForWidth). The height of every
    // item stacked one per row would make whatever holds the flow that tall.
    QSizeF largest;
    for (const QSizeF& s : ideal())
        largest.setHeight(std::max(largest.height(), s.height()));
    for (double least : sizes().least)
        largest.setWidth(std::max(largest.width(), least));
    const QMargins m = contentsMargins();
    return QSize(int(std::ceil(largest.width())) + m.left() + m.right(),
                 int(std::ceil(largest.height())) + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const Sizes& sizes = this->sizes();
    const Arrangement a = arrange(sizes.ideal, inner.width(), spacing_);
    const qsizetype n = std::min(items_.size(), a.positions.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = a.positions[i] + QPointF(inner.topLeft());
        QSize size = sizes.ideal[i].toSize();
        if (size.width() > inner.width())
            size.setWidth(int(std::ceil(std::max(sizes.least[i], double(inner.width())))));
        items_[i]->setGeometry(QRect(QPoint(int(std::lround(p.x())), int(std::lround(p.y()))), size));
    }
}
