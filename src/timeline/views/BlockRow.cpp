#include "timeline/views/BlockRow.h"
#include "timeline/BlockStyle.h"
#include "timeline/views/BlockDragSource.h"

#include "app/ShellServices.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"
#include "timeline/BlockRowModel.h"
#include "timeline/views/DayWidgets.h"
#include "timeline/views/NoteSheet.h"
#include "app/ui/MenuText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QColor barColor(const BlockRowModel& m) {
    if (m.idle)
        return Theme::border.color();
    return m.accentName ? Palette::named(*m.accentName).strong.color() : Theme::secondaryText();
}

}

namespace {

// The time column holds the widest range the clock format can write ("12:58 PM–10:58 PM"
// in English), never less than the French column: every row's column lines up and no
// time is cut.
int timeColumnWidth(const QFont& font) {
    const ProgramCalendar calendar = ProgramCalendar::french();
    const double day = calendar.date(2026, 1, 14);
    const QFontMetricsF metrics(font);
    double widest = 0;
    QString widestTime;
    for (int hour = 0; hour < 24; ++hour) {
        const QString time = Format::clockTime(day + hour * 3600 + 58 * 60);
        const double width = metrics.horizontalAdvance(time);
        if (width > widest) {
            widest = width;
            widestTime = time;
        }
    }
    const QString range = QCoreApplication::translate("Timeline", "%1–%2").arg(widestTime, widestTime);
    return std::max(92, int(std::ceil(metrics.horizontalAdvance(range))) + 2);
}

}

BlockRow::BlockRow(const ShellServices& services, const Block& block, QWidget* parent)
    : QWidget(parent), services_(services), block_(block) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // The pointer says the row can be dragged.
    setCursor(Qt::OpenHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 12, 20, 12);
    row->setSpacing(14);
    outer->addLayout(row);

    grip_ = new PaintBox(QSize(10, 16), [this](QPainter& p, const QRectF& r) {
        if (hovering_)
            Symbols::paint(p, r, QStringLiteral("line.3.horizontal"), Theme::tertiaryText(), 11);
    });
    grip_->setObjectName(QStringLiteral("grip"));
    row->addWidget(grip_, 0, Qt::AlignTop);
    time_ = new KitLabel({}, 12, QFont::Medium, KitLabel::Tone::secondary);
    time_->setFixedWidth(timeColumnWidth(time_->font()));
    row->addWidget(time_, 0, Qt::AlignTop);
    bar_ = new PaintBox(QSize(5, 0), {});
    bar_->setMinimumHeight(18);
    row->addWidget(bar_);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // A long title ends in "…": the list gives the row its own width.
    title_ = new ClampedLabel(14, QFont::DemiBold, 1);
    title_->setObjectName(QStringLiteral("blockTitle"));
    titleLine->addWidget(title_, 0, Qt::AlignVCenter);
    marks_ = new QHBoxLayout;
    marks_->setSpacing(8);
    // The marks count at their least (stretch): a long title keeps its room and
    // the category's pill gives way first; with room to spare they grow to
    // their whole width before the space after them does.
    titleLine->addLayout(marks_, 1);
    titleLine->addStretch(0);
    column->addLayout(titleLine);
    // The note: its bubble, then at most three lines, its own breaks included.
    // A layout rather than a widget of its own, so a new text measures at once.
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(5);
    noteSymbol_ = new PaintBox(QSize(14, 16), {});
    noteSymbol_->setObjectName(QStringLiteral("noteSymbol"));
    noteRow->addWidget(noteSymbol_, 0, Qt::AlignTop);
    note_ = new ClampedLabel(12.5, QFont::Medium, 3);
    noteRow->addWidget(note_, 1);
    column->addLayout(noteRow);
    // One line: a long application or document name ends in "…".
    labels_ = new ClampedLabel(12, QFont::Normal, 1, KitLabel::Tone::secondary);
    column->addWidget(labels_);
    row->addLayout(column, 1);

    duration_ = new KitLabel({}, 13, QFont::DemiBold);
    row->addWidget(duration_, 0, Qt::AlignTop);
    actions_ = new MenuFace({});
    actions_->fill = [this](QMenu* menu) { fillMenu(menu); };
    row->addWidget(actions_, 0, Qt::AlignTop);

    divider_ = DayWidgets::divider(20);
    outer->addWidget(divider_);
    refill();
}

void BlockRow::setBlock(const Block& block) {
    block_ = block;
    refill();
}

void BlockRow::setDivider(bool divider) { divider_->setVisible(divider); }

QStringList BlockRow::noteLines() const { return note_->isHidden() ? QStringList() : note_->shownLines(); }

bool BlockRow::hasDivider() const { return !divider_->isHidden(); }

void BlockRow::refill() {
    const BlockRowModel m = BlockRowModel::make(block_);
    time_->setText(m.timeRange);
    const QColor bar = barColor(m);
    static_cast<PaintBox*>(bar_)->setPainter([bar](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(r, 3, 3);
    });
    title_->setText(m.title);
    while (QLayoutItem* item = marks_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m.categoryPill) {
        auto* category = new Pill(*m.categoryPill, Palette::named(m.categoryColor));
        category->setShrinkable(true);  // a name of the user's
        marks_->addWidget(category);
    }
    if (m.billable)
        marks_->addWidget(new Pill(tr("Facturable"), Palette::green));
    if (m.manual) {
        auto* hand = new PaintBox(QSize(14, 14), [](QPainter& p, const QRectF& r) {
            Symbols::paint(p, r, QStringLiteral("hand.point.up.left"), Theme::secondaryText(), 11);
        });
        hand->setObjectName(QStringLiteral("manualMark"));
        marks_->addWidget(hand);
    }
    noteSymbol_->setVisible(bool(m.note));
    note_->setVisible(bool(m.note));
    if (m.note) {
        const std::optional<QString> accent = BlockStyle::colourName(block_);
        if (accent)
            note_->setColor(Palette::named(*accent).strong);
        else
            note_->setTone(KitLabel::Tone::secondary);
        note_->setText(*m.note);
        static_cast<PaintBox*>(noteSymbol_)->setPainter([accent](QPainter& p, const QRectF& r) {
            const QColor colour = accent ? Palette::named(*accent).strong.color() : Theme::secondaryText();
            Symbols::paint(p, r, QStringLiteral("text.bubble"), colour, 11);
        });
    }
    labels_->setVisible(bool(m.labelsLine));
    labels_->setText(m.labelsLine.value_or(QString()));
    duration_->setText(m.duration);
    const std::optional<BlockActions::Menu> menu = BlockActions::menu(block_, {}, {});
    actions_->setVisible(bool(menu));
    if (menu)
        actions_->setTitle(menu->title);
}

void BlockRow::fillMenu(QMenu* menu) {
    const std::vector<Project> projects = services_.projects ? services_.projects->projects() : std::vector<Project>();
    const std::vector<Category> categories = services_.catalog ? services_.catalog->categories()
                                                               : std::vector<Category>();
    const std::optional<BlockActions::Menu> m = BlockActions::menu(block_, projects, categories);
    if (!m)
        return;
    bool first = true;
    for (const BlockActions::Section& section : m->sections) {
        if (!section.header.isEmpty())
            menu->addSection(MenuText::literal(section.header));
        else if (!first)
            menu->addSeparator();
        first = false;
        for (const BlockActions::Entry& entry : section.entries) {
            QAction* action = menu->addAction(MenuText::literal(entry.text));
            if (entry.destructive) {
                action->setIcon(Symbols::icon(QStringLiteral("trash"), Palette::vospel.strong.color()));
                action->setProperty("destructive", true);
            }
            connect(action, &QAction::triggered, this, [this, entry] { run(entry); });
        }
    }
}

void BlockRow::run(const BlockActions::Entry& entry) {
    if (entry.action == BlockActions::Entry::Action::editNote) {
        openNoteSheet();
        return;
    }
    if (!services_.catalog || !services_.workspace)
        return;
    // The block as it is now: today's last block grows at every tick.
    const Block block = block_;
    BlockActions::run(entry, block, *services_.catalog, *services_.workspace);
}

void BlockRow::openNoteSheet() {
    if (noteSheet_ || !services_.catalog)
        return;
    auto* sheet = new NoteSheet(*services_.catalog, block_);
    noteSheet_ = sheet;
    DayWidgets::present(sheet, window());
}

bool BlockRow::busy() const {
    return dragging_ || noteSheet_ || (actions_->menu() && actions_->menu()->isVisible());
}

void BlockRow::paintEvent(QPaintEvent*) {
    if (!hovering_)
        return;
    QPainter p(this);
    QColor fill = Theme::subtle.color();
    fill.setAlphaF(0.7);
    p.fillRect(rect(), fill);
}

void BlockRow::enterEvent(QEnterEvent*) {
    hovering_ = true;
    grip_->update();
    update();
}

void BlockRow::leaveEvent(QEvent*) {
    hovering_ = false;
    grip_->update();
    update();
}

void BlockRow::hideEvent(QHideEvent* event) {
    // A row put aside is given another block: it starts afresh.
    hovering_ = false;
    pressAt_.reset();
    QWidget::hideEvent(event);
}

void BlockRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void BlockRow::mouseMoveEvent(QMouseEvent* event) {
    if (pressAt_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        pressAt_.reset();
        startDrag();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void BlockRow::startDrag() {
    // The same drag, data and pill under the pointer as a drag from the strip.
    dragging_ = true;
    const QPointer<BlockRow> self(this);
    BlockDragSource::start(this, block_);
    if (self)
        dragging_ = false;
}
