#include "app/ui/WrapRow.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace {

int heightAt(QLayoutItem* item, int width) {
    return item->hasHeightForWidth() ? std::max(item->heightForWidth(width), item->minimumSize().height())
                                     : item->sizeHint().height();
}

int top(Qt::Alignment alignment, int lineTop, int lineHeight, int height) {
    if (alignment & Qt::AlignTop)
        return lineTop;
    if (alignment & Qt::AlignBottom)
        return lineTop + lineHeight - height;
    return lineTop + (lineHeight - height) / 2;
}

}

WrapRow::WrapRow(QWidget* parent, int spacing, int lineSpacing)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapRow::~WrapRow() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapRow::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment) {
    addChildWidget(widget);
    items_.append({new QWidgetItemV2(widget), stretch, alignment});
    invalidate();
}

void WrapRow::addLayout(QLayout* layout, int stretch, Qt::Alignment alignment) {
    addChildLayout(layout);
    items_.append({layout, stretch, alignment});
    invalidate();
}

void WrapRow::addStretch() { split_ = int(items_.size()); }

void WrapRow::setColumns(bool columns) {
    columns_ = columns;
    invalidate();
}

void WrapRow::addItem(QLayoutItem* item) {
    items_.append({item, 0, Qt::AlignVCenter});
    invalidate();
}

QLayoutItem* WrapRow::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

QLayoutItem* WrapRow::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index).item;
    if (split_ > index)
        --split_;
    invalidate();
    return item;
}

Qt::Orientations WrapRow::expandingDirections() const { return Qt::Horizontal; }

QList<WrapRow::Entry> WrapRow::visible() const {
    QList<Entry> shown;
    for (const Entry& e : items_)
        if (!e.item->isEmpty())
            shown.append(e);
    return shown;
}

int WrapRow::arrange(int width, QList<QPair<QLayoutItem*, QRect>>* placed) const {
    // Which shown items come after the stretch.
    QList<Entry> shown;
    QList<bool> trailing;
    for (int i = 0; i < items_.size(); ++i) {
        if (items_[i].item->isEmpty())
            continue;
        shown.append(items_[i]);
        trailing.append(split_ >= 0 && i >= split_);
    }
    if (shown.isEmpty())
        return 0;
    const auto place = [placed](QLayoutItem* item, const QRect& r) {
        if (placed)
            placed->append({item, r});
    };
    int y = 0;
    if (columns_) {
        const int n = int(shown.size());
        int least = 0;
        for (const Entry& e : shown)
            least = std::max(least, e.item->minimumSize().width());
        int needed = spacing_ * (n - 1);
        for (const Entry& e : shown)
            needed += e.item->minimumSize().width();
        if (needed <= width) {
            // All on one line, as a box would: equal shares, raised to the minimums.
            QList<int> widths(n, 0);
            int rest = width - spacing_ * (n - 1), open = n;
            for (int i = 0; i < n; ++i) {
                if (shown[i].item->minimumSize().width() > rest / n) {
                    widths[i] = shown[i].item->minimumSize().width();
                    rest -= widths[i];
                    --open;
                }
            }
            // Rounded as QBoxLayout does (in 1/256 px, the remainder carried to the next
            // cell), so a row that never wraps looks exactly as a box of equal stretches.
            const qint64 share = open > 0 ? qint64(rest) * 256 / open : 0;
            qint64 carried = 0;
            int lineHeight = 0;
            for (int i = 0; i < n; ++i) {
                if (widths[i] == 0) {
                    carried += share;
                    widths[i] = int(carried / 256 + (carried % 256 < 128 ? 0 : 1));
                    carried -= qint64(widths[i]) * 256;
                }
                lineHeight = std::max(lineHeight, heightAt(shown[i].item, widths[i]));
            }
            int left = 0;
            for (int i = 0; i < n; ++i) {
                const int h = std::min(lineHeight, shown[i].item->maximumSize().height());
                place(shown[i].item, QRect(left, top(shown[i].alignment, 0, lineHeight, h), widths[i], h));
                left += widths[i] + spacing_;
            }
            return lineHeight;
        }
        int columns = std::clamp((width + spacing_) / std::max(1, least + spacing_), 1, n);
        const int lines = (n + columns - 1) / columns;
        columns = (n + lines - 1) / lines;
        const int free = width - (columns - 1) * spacing_;
        const int cell = std::max(least, free / columns);
        // The pixels left by the division go one each to the first cells, so a full line ends at the edge.
        const int spare = cell * columns < free ? free - cell * columns : 0;
        const auto cellWidth = [&](int column) { return cell + (column < spare ? 1 : 0); };
        for (int first = 0; first < n; first += columns) {
            const int last = std::min(n, first + columns);
            int lineHeight = 0;
            for (int i = first; i < last; ++i)
                lineHeight = std::max(lineHeight, heightAt(shown[i].item, cellWidth(i - first)));
            int left = 0;
            for (int i = first; i < last; ++i) {
                const int h = std::min(lineHeight, shown[i].item->maximumSize().height());
                place(shown[i].item, QRect(left, top(shown[i].alignment, y, lineHeight, h), cellWidth(i - first), h));
                left += cellWidth(i - first) + spacing_;
            }
            y += lineHeight + lineSpacing_;
        }
        return y - lineSpacing_;
    }

    // Lines filled at the ideal widths; an item wider than the whole width stands alone.
    QList<QPair<int, int>> lines;
    int x = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int ideal = shown[i].item->sizeHint().width();
        if (lines.isEmpty() || x + spacing_ + ideal > width) {
            lines.append({i, i + 1});
            x = ideal;
        } else {
            lines.last().second = i + 1;
            x += spacing_ + ideal;
        }
    }
    for (const auto& [first, last] : lines) {
        QList<int> widths;
        int total = spacing_ * (last - first - 1);
        int stretches = 0;
        for (int i = first; i < last; ++i) {
            widths.append(shown[i].item->sizeHint().width());
            total += widths.last();
            stretches += shown[i].stretch;
        }
        int gap = 0;  // before the first trailing item of the line
        if (total > width) {
            // Too wide alone: shrinks towards the minimum widths.
            int deficit = total - width;
            for (int k = int(widths.size()) - 1; k >= 0 && deficit > 0; --k) {
                const int give = std::min(deficit, widths[k] - shown[first + k].item->minimumSize().width());
                if (give > 0) {
                    widths[k] -= give;
                    deficit -= give;
                }
            }
        } else if (stretches > 0) {
            int extra = width - total;
            for (int k = 0; k < widths.size(); ++k) {
                if (shown[first + k].stretch == 0)
                    continue;
                const int share = extra * shown[first + k].stretch / stretches;
                const int grown = std::min(widths[k] + share, shown[first + k].item->maximumSize().width());
                widths[k] = grown;
            }
        } else if (!trailing[first] && trailing[last - 1]) {
            gap = width - total;
        }
        int lineHeight = 0;
        for (int k = 0; k < widths.size(); ++k)
            lineHeight = std::max(lineHeight, heightAt(shown[first + k].item, widths[k]));
        int left = 0;
        for (int k = 0; k < widths.size(); ++k) {
            const Entry& e = shown[first + k];
            if (trailing[first + k] && (k == 0 || !trailing[first + k - 1]))
                left += gap;
            const int h = std::min(lineHeight, std::max(heightAt(e.item, widths[k]), 0));
            place(e.item, QRect(left, top(e.alignment, y, lineHeight, h), widths[k], h));
            left += widths[k] + spacing_;
        }
        y += lineHeight + lineSpacing_;
    }
    return y - lineSpacing_;
}

int WrapRow::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return arrange(std::max(0, width - m.left() - m.right()), nullptr) + m.top() + m.bottom();
}

QSize WrapRow::sizeHint() const {
    const QList<Entry> shown = visible();
    int width = spacing_ * std::max(0, int(shown.size()) - 1);
    for (const Entry& e : shown)
        width += e.item->sizeHint().width();
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // As tall as at its narrowest: a parent that cannot grow past its size hint
    // (a fixed or maximum height) still makes room for every line; the height
    // for the width actually given is what is used.
    return {width, heightForWidth(minimumSize().width())};
}

QSize WrapRow::minimumSize() const {
    int width = 0;
    for (const Entry& e : visible())
        width = std::max(width, e.item->minimumSize().width());
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // One line: a parent asks the height for the width it gives.
    int least = 0;
    for (const Entry& e : visible())
        least = std::max(least, e.item->minimumSize().height());
    return {width, least + m.top() + m.bottom()};
}

void WrapRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QList<QPair<QLayoutItem*, QRect>> placed;
    arrange(inner.width(), &placed);
    for (const auto& [item, r] : placed)
        item->setGeometry(r.translated(inner.topLeft()));
}
