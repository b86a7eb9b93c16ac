#include "timeline/views/BlockList.h"

#include "app/ui/Fonts.h"
#include "timeline/BlockRowModel.h"
#include "timeline/DayPage.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <algorithm>

namespace {

// Text the interface font draws alone takes that font's line; other scripts may
// fall back on a taller font, and a line break makes two lines.
bool plainLine(const QString& text) {
    static const QFontMetrics font(Fonts::ui(13, QFont::Normal));
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c == U'\n' || (c >= 0x250 && !font.inFontUcs4(c)))
            return false;
    }
    return true;
}

// What decides a row's height besides the width: which parts it shows and, for a
// row with a note (the only text that wraps), every text that narrows the note.
QString shapeOf(const Block& block, bool divider) {
    const BlockRowModel m = BlockRowModel::make(block);
    const Activity::Kind kind = block.items.empty() ? Activity::Kind::app : block.items.front().activity.kind;
    QStringList parts{QString::number(int(kind)), QString::number(divider), QString::number(m.billable),
                      QString::number(m.manual), QString::number(bool(m.labelsLine)),
                      QString::number(bool(m.categoryPill))};
    const QStringList texts{m.title, m.timeRange, m.duration, m.categoryPill.value_or(QString()),
                            m.labelsLine.value_or(QString())};
    if (m.note) {
        parts << *m.note << texts;
    } else {
        for (const QString& text : texts)
            parts << (plainLine(text) ? QString() : text);
    }
    return parts.join(QChar(0x1f));
}

// The whole layout of a row, its own caches included, is worked out again.
void invalidate(QLayout* layout) {
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        item->invalidate();
        if (QLayout* inner = item->layout())
            invalidate(inner);
    }
}

}

BlockList::BlockList(const ShellServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

BlockList::~BlockList() = default;

void BlockList::setBlocks(const std::vector<Block>& blocks) {
    std::vector<Entry> entries;
    entries.reserve(blocks.size());
    QHash<QString, int> index;
    index.reserve(int(blocks.size()));
    for (const Block* block : DayPage::rows(blocks)) {
        Entry e{*block, block->id(), DayPage::dividerUnder(*block, blocks), {}};
        // A tick changes the last block only: the others keep their shape and height.
        const int was = index_.value(e.id, -1);
        if (was >= 0 && entries_[was].divider == e.divider && entries_[was].block.items == e.block.items) {
            e.shape = entries_[was].shape;
            e.width = entries_[was].width;
            e.height = entries_[was].height;
        } else
            e.shape = shapeOf(e.block, e.divider);
        index.insert(e.id, int(entries.size()));
        entries.push_back(std::move(e));
    }
    const int height = tops(width()).back();
    entries_ = std::move(entries);
    index_ = std::move(index);
    tops_.clear();
    // Rows whose block left the day go, even with an open menu. A drop can
    // change the day while its drag still runs from the row: that row waits
    // with the spare ones, since a deletion now could happen before the drag returns.
    for (auto it = live_.begin(); it != live_.end();) {
        if (!index_.contains(it.key())) {
            order_.removeOne(it.value());
            it.value()->hide();
            if (it.value()->dragging())
                spare_.append(it.value());
            else
                it.value()->deleteLater();
            it = live_.erase(it);
        } else
            ++it;
    }
    if (tops(width()).back() != height)
        updateGeometry();
    place();
}

const std::vector<int>& BlockList::tops(int width) const {
    auto it = tops_.find(width);
    if (it != tops_.end())
        return *it;
    if (tops_.size() > 4)
        tops_.clear();
    std::vector<int> out;
    out.reserve(entries_.size() + 1);
    int y = 0;
    for (const Entry& e : entries_) {
        out.push_back(y);
        if (e.width != width) {
            e.height = measure(e, width);
            e.width = width;
        }
        y += e.height;
    }
    out.push_back(y);
    return *tops_.insert(width, std::move(out));
}

int BlockList::measure(const Entry& entry, int width) const {
    const QString key = QString::number(width) + QChar(0x1f) + entry.shape;
    const auto known = shapeHeights_.constFind(key);
    if (known != shapeHeights_.constEnd())
        return *known;
    if (shapeHeights_.size() > 20000)
        shapeHeights_.clear();
    if (!probe_) {
        // Shown inside a window that never is: its layout counts its parts as
        // on screen while nothing of it reaches the screen.
        bench_ = std::make_unique<QWidget>();
        probe_ = new BlockRow(services_, entry.block, bench_.get());
        probe_->show();
    } else
        probe_->setBlock(entry.block);
    probe_->setDivider(entry.divider);
    invalidate(probe_->layout());
    // As a column layout gives a row its height.
    const int forWidth = probe_->heightForWidth(width);
    int height = forWidth >= 0 ? forWidth : probe_->sizeHint().height();
    height = std::clamp(height, probe_->minimumHeight(), probe_->maximumHeight());
    shapeHeights_.insert(key, height);
    return height;
}

int BlockList::heightForWidth(int width) const { return tops(width).back(); }

QSize BlockList::sizeHint() const { return {QWidget::sizeHint().width(), heightForWidth(width())}; }

QRect BlockList::rowRect(int index) const {
    if (index < 0 || index >= count())
        return {};
    const std::vector<int>& t = tops(width());
    return QRect(0, t[index], width(), t[index + 1] - t[index]);
}

QList<BlockRow*> BlockList::rows() const { return order_; }

QRect BlockList::band() const {
    QPoint offset;
    QRect band(QPoint(-(1 << 28), -(1 << 28)), QPoint(1 << 28, 1 << 28));
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        band &= w->parentWidget()->rect().translated(-offset);
    }
    return band;
}

BlockRow* BlockList::takeRow(const Entry& entry) {
    if (BlockRow* row = live_.value(entry.id)) {
        if (row->block().items != entry.block.items)
            row->setBlock(entry.block);
        return row;
    }
    BlockRow* row = spare_.isEmpty() ? new BlockRow(services_, entry.block, this) : spare_.takeLast();
    if (row->block().id() != entry.id || row->block().items != entry.block.items)
        row->setBlock(entry.block);
    live_.insert(entry.id, row);
    return row;
}

void BlockList::place() {
    if (placing_)
        return;
    placing_ = true;
    // A copy: showing rows may ask the list's height for another width.
    const std::vector<int> t = tops(width());
    // A screen's height on either side, so the rows next to the screen are
    // there for the keyboard and the first steps of a scroll.
    const QRect seen = band();
    const int margin = std::max(seen.height(), 400);
    const int from = seen.top() - margin, to = seen.bottom() + margin;
    const int first = int(std::upper_bound(t.begin(), t.end() - 1, from) - t.begin()) - 1;
    const int last = int(std::lower_bound(t.begin(), t.end() - 1, to) - t.begin());

    std::vector<std::pair<int, BlockRow*>> placed;  // entry, row
    QHash<QString, BlockRow*> kept;
    for (int i = std::max(first, 0); i < std::min(last, count()); ++i) {
        const Entry& e = entries_[i];
        BlockRow* row = takeRow(e);
        live_.remove(e.id);
        kept.insert(e.id, row);
        placed.emplace_back(i, row);
    }
    // Rows out of reach wait hidden for another block, unless in use.
    for (auto it = live_.begin(); it != live_.end(); ++it) {
        if (it.value()->busy()) {
            kept.insert(it.key(), it.value());
            placed.emplace_back(index_.value(it.key()), it.value());
        } else {
            it.value()->hide();
            spare_.append(it.value());
        }
    }
    live_ = kept;
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<BlockRow*> order;
    for (const auto& [i, row] : placed) {
        row->setDivider(entries_[i].divider);
        row->setGeometry(0, t[i], width(), t[i + 1] - t[i]);
        row->show();
        order.append(row);
    }
    // Tab goes from row to row in the order they are seen. (Not QList's ==: Qt 6.4
    // compares an emptied list with a never-filled one by memcmp on a null pointer.)
    if (!std::ranges::equal(order, order_)) {
        QWidget* previous = this;
        for (BlockRow* row : std::as_const(order)) {
            QWidget::setTabOrder(previous, row->actions());
            previous = row->actions();
        }
    }
    order_ = order;
    // Enough spare rows for a jump of the whole reach, no more.
    for (int i = 0; i < spare_.size() && spare_.size() > std::max(16, int(order_.size()));) {
        if (spare_[i]->dragging())
            ++i;
        else
            delete spare_.takeAt(i);
    }
    placing_ = false;
}

void BlockList::watchAncestors() {
    for (const QPointer<QWidget>& w : std::as_const(watched_))
        if (w)
            w->removeEventFilter(this);
    watched_.clear();
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        watched_.append(w);
    }
}

bool BlockList::eventFilter(QObject* watched, QEvent* event) {
    // A scroll moves an ancestor; a resize of one changes what is seen.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

bool BlockList::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        watchAncestors();
    return QWidget::event(event);
}

void BlockList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void BlockList::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    place();
}

void BlockList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchAncestors();
    place();
}
