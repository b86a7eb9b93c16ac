#include "reports/views/ReportsPage.h"

#include "app/ShellServices.h"
#include "app/ui/Appearance.h"
#include "app/ui/Card.h"
#include "app/ui/DateField.h"
#include "app/ui/FittedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/MenuCapsule.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "focus/Holidays.h"
#include "platform/Clock.h"
#include "platform/LanguageModel.h"
#include "reports/CSVExport.h"
#include "reports/ReportFormat.h"
#include "reports/views/ExportPanel.h"
#include "reports/views/PDFExport.h"
#include "reports/views/TableText.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetricsF>
#include <QPainter>
#include "app/ui/WrapRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Every text of the page in the one "Reports" context of the translation tables.
QString say(const char* text) { return QCoreApplication::translate("Reports", text); }

QLocale reportLocale() { return L10n::isEnglish() ? Format::english() : Format::french(); }

const QString dash = QStringLiteral("\u2014");

KitLabel* label(const QString& text, double size = 13, QFont::Weight weight = QFont::Normal,
                KitLabel::Tone tone = KitLabel::Tone::primary) {
    return new KitLabel(text, size, weight, tone);
}

// "Non facturable": the secondary text colour, as it reads on the quiet fill, on that fill.
constexpr Accent nonBillableAccent{Theme::adaptive(0x797778, 0x9F9EA1), Theme::subtle};

Accent statusAccent(BillingStatus status) {
    switch (status) {
    case BillingStatus::toBill: return Palette::yellow;
    case BillingStatus::billed: return Palette::lavender;
    case BillingStatus::paid: return Palette::green;
    case BillingStatus::nonBillable: return nonBillableAccent;
    }
    return Palette::lavender;
}

// A row's background or a divider, in a theme colour resolved at paint time.
class Fill final : public QWidget {
public:
    Fill(const AdaptiveColor& color, double opacity) : color_(color), opacity_(opacity) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(opacity_);
        p.fillRect(rect(), color_.color());
    }

private:
    AdaptiveColor color_;
    double opacity_;
};

QWidget* divider() {
    auto* line = new Fill(Theme::border, 1);
    line->setObjectName(QStringLiteral("divider"));
    line->setFixedHeight(1);
    return line;
}

// Stands for the rows of a table not made yet, at their height. Once painted
// (scrolled into view) it has the next rows made, after the paint has returned.
class RowsToCome final : public QWidget {
public:
    RowsToCome() { setObjectName(QStringLiteral("rowsToCome")); }
    void setMore(std::function<void()> more) { more_ = std::move(more); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (asked_)
            return;
        asked_ = true;
        QTimer::singleShot(0, this, [this] {
            asked_ = false;
            more_();
        });
    }

private:
    std::function<void()> more_;
    bool asked_ = false;
};

// The widths every row of a table asked of its columns so far: each grid of
// its rows holds each column at them, so the grids' columns line up however
// wide a figure or a name of a row made later.
struct ColumnWidths {
    std::vector<TableText::Widths> widths;
    std::vector<QPointer<QWidget>> holders;
    bool grew = false;

    void fit(std::size_t column, TableText::Widths w) {
        TableText::Widths& f = widths[column];
        if (w.least <= f.least && w.wished <= f.wished)
            return;
        f = {std::max(f.least, w.least), std::max(f.wished, w.wished)};
        grew = true;
    }
    // The grids made before a row that widened a column lay it out again.
    void spread() {
        if (!std::exchange(grew, false))
            return;
        for (const QPointer<QWidget>& holder : holders)
            if (holder)
                holder->updateGeometry();
    }
};

// A column of one grid held at its table's widths, as high as nothing.
class ColumnHolder final : public QWidget {
public:
    ColumnHolder(std::shared_ptr<const ColumnWidths> widths, std::size_t column)
        : widths_(std::move(widths)), column_(column) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {widths_->widths[column_].wished, 0}; }
    QSize minimumSizeHint() const override { return {widths_->widths[column_].least, 0}; }

private:
    std::shared_ptr<const ColumnWidths> widths_;
    std::size_t column_;
};

// The rows of a table wider than its card, scrolled sideways inside it and
// as tall as they are: the page keeps its column's width whatever the columns
// (a timesheet over years has hundreds), and each column its own. The scroll
// bar lies under the rows, inside the card's rounded edge.
class RowsArea final : public QScrollArea {
public:
    explicit RowsArea(QWidget* rows) {
        setObjectName(QStringLiteral("sideScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setWidget(rows);
        // The card's colour shows through (setWidget fills the rows' background).
        viewport()->setAutoFillBackground(false);
        rows->setAutoFillBackground(false);
        // Rows made as the page scrolls make the table taller.
        rows->installEventFilter(this);
    }
    QSize sizeHint() const override { return {widget()->sizeHint().width(), rowsHeight()}; }
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), rowsHeight()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }
    // An empty table's message wraps: its height follows the width.
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        if (widget()->hasHeightForWidth() && rowsHeight() != height())
            updateGeometry();
    }

private:
    int rowsHeight() const {
        QWidget* rows = widget();
        if (!rows->hasHeightForWidth())
            return rows->sizeHint().height();
        return rows->heightForWidth(std::max(width(), rows->minimumSizeHint().width()));
    }
};

QWidget* sideScroll(QWidget* rows) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* area = new RowsArea(rows);
    v->addWidget(area);
    // The area's own bar would lie over the card's rounded corners.
    auto* under = new QWidget;
    auto* line = new QHBoxLayout(under);
    line->setContentsMargins(20, 0, 20, 8);
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(QStringLiteral("sideScrollBar"));
    bar->setRange(0, 0);
    line->addWidget(bar);
    under->hide();
    v->addWidget(under);
    QScrollBar* inner = area->horizontalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, under, [under, bar, inner] {
        bar->setRange(inner->minimum(), inner->maximum());
        bar->setPageStep(inner->pageStep());
        bar->setSingleStep(inner->singleStep());
        bar->setValue(inner->value());
        under->setVisible(inner->maximum() > inner->minimum());
    });
    QObject::connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    return w;
}

// A card holding a title line, a divider and a grid of rows, each followed by an
// indented divider; the header row on the quiet fill. A column with a width has
// it whatever the rows (its header holds it, an empty table too) and stands at
// the right; the flexible column takes the rest. Grid columns 0 and last hold
// the rows' 20-point side margins. Rows wider than the card scroll sideways
// when `sideways`.
struct Grid {
    Card* card = new Card(0, false);
    QGridLayout* grid = new QGridLayout;
    QVBoxLayout* body = nullptr;  // holds the grids of rows
    int row = 0;
    std::vector<int> widths;  // 0: flexible
    int spacing = 0;
    std::shared_ptr<ColumnWidths> fitted = std::make_shared<ColumnWidths>();

    Grid(const QString& title, const QString& count, std::vector<int> columnWidths, int columnSpacing,
         bool sideways = false)
        : widths(std::move(columnWidths)), spacing(columnSpacing) {
        fitted->widths.resize(widths.size());
        card->setObjectName(QStringLiteral("reportTable"));
        card->contentLayout()->setSpacing(0);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(20, 14, 20, 14);
        head->addWidget(label(title, 15, QFont::DemiBold));
        head->addStretch();
        if (!count.isNull()) {
            KitLabel* c = label(count, 12, QFont::Normal, KitLabel::Tone::secondary);
            c->setObjectName(QStringLiteral("count"));
            head->addWidget(c);
        }
        card->contentLayout()->addLayout(head);
        card->contentLayout()->addWidget(divider());
        body = card->contentLayout();
        if (sideways) {
            auto* rows = new QWidget;
            body = new QVBoxLayout(rows);
            body->setContentsMargins(0, 0, 0, 0);
            body->setSpacing(0);
            card->contentLayout()->addWidget(sideScroll(rows));
        }
        columns(grid);
        body->addLayout(grid);
    }
    void columns(QGridLayout* layout) const {
        layout->setContentsMargins(0, 0, 0, 8);
        layout->setHorizontalSpacing(spacing);
        layout->setVerticalSpacing(0);
        // The side margins: widgets, not a minimum width, since a grid puts no
        // spacing beside an empty column, and a grid of rows with no fill would
        // set its columns 8 points left of the header's.
        for (const int side : {0, last()}) {
            auto* margin = new QWidget;
            margin->setFixedSize(20 - spacing, 0);
            layout->addWidget(margin, 0, side);
        }
        for (std::size_t i = 0; i < widths.size(); ++i) {
            layout->setColumnStretch(int(i) + 1, widths[i] == 0 ? 1 : 0);
            auto* holder = new ColumnHolder(fitted, i);
            fitted->holders.emplace_back(holder);
            layout->addWidget(holder, 0, int(i) + 1);
        }
    }
    int last() const { return int(widths.size()) + 1; }
    // Column i of the table is grid column i + 1.
    TableText* cell(int column, const QString& text, double size = 13, QFont::Weight weight = QFont::Normal,
                    TableText::Tone tone = TableText::Tone::primary) {
        const int width = widths[std::size_t(column)];
        // In a narrow window the figures give way, down to their text, before a name is cut short.
        auto* t = new TableText(text, size, weight, tone, width, 120);
        grid->addWidget(t, row, column + 1, (width > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        fit(column, t);
        return t;
    }
    void place(QWidget* w, int column, Qt::Alignment alignment = Qt::AlignLeft) {
        grid->addWidget(w, row, column + 1, alignment | Qt::AlignVCenter);
        fit(column, w);
    }
    void fit(int column, const QWidget* w) {
        fitted->fit(std::size_t(column), {w->minimumSizeHint().width(), w->sizeHint().width()});
    }
    // Ends the current row: its height with `padding` above and below, its
    // background if any, then the next row.
    void end(double padding, std::optional<std::pair<AdaptiveColor, double>> background = std::nullopt) {
        grid->setRowMinimumHeight(row, int(std::ceil(QFontMetricsF(Fonts::ui(13)).height() + 2 * padding)));
        if (background) {
            auto* fill = new Fill(background->first, background->second);
            fill->setObjectName(QStringLiteral("rowFill"));
            grid->addWidget(fill, row, 0, 1, last() + 1);
            fill->lower();
        }
        ++row;
    }
    // A divider under the rows so far, from the rows' left margin to the edge.
    void rule() {
        grid->addWidget(divider(), row++, 1, 1, last());
    }
    void header(const QStringList& labels) {
        for (int i = 0; i < labels.size(); ++i)
            cell(i, labels[i], 11.5, QFont::DemiBold, TableText::Tone::secondary);
        end(8, std::make_pair(Theme::subtle, 0.6));
    }
    static QFont::Weight weight(bool bold) { return bold ? QFont::DemiBold : QFont::Normal; }
    // Fits the columns to a row made later, before any is made.
    void fitTexts(const QStringList& values, bool bold) {
        for (int i = 0; i < values.size(); ++i)
            fitted->fit(std::size_t(i), TableText::widths(Fonts::ui(13, weight(bold)), values[i],
                                                         widths[std::size_t(i)], 120));
    }
    void texts(const QStringList& values, bool bold) {
        // An empty cell is no widget: a long timesheet's weeks are mostly empty.
        for (int i = 0; i < values.size(); ++i)
            if (!values[i].isEmpty())
                cell(i, values[i], 13, weight(bold));
        if (bold) {
            end(9, std::make_pair(Theme::subtle, 1.0));
        } else {
            end(9);
            rule();
        }
    }
    // The height of a row of texts at `padding`, with its divider.
    static int rowHeight(double padding) {
        return int(std::ceil(QFontMetricsF(Fonts::ui(13)).height() + 2 * padding)) + 1;
    }
    // `count` rows made by `make`, then `finish`. Past the first screenful
    // they are made as the page scrolls to them, a chunk at a time, each in a
    // grid of its own with the same columns (a grid of thousands of rows is
    // laid out again whole at each change): a long period's table never makes
    // thousands of rows in one go, nor before they are seen. `make` and
    // `finish` hold copies of what they show.
    void lazyRows(std::size_t count, int height, std::function<void(Grid&, std::size_t)> make,
                  std::function<void(Grid&)> finish) {
        constexpr std::size_t chunk = 60;
        auto state = std::make_shared<Grid>(*this);
        auto next = std::make_shared<std::size_t>(0);
        const auto more = [state, next, count, height, make = std::move(make), finish = std::move(finish)](
                              RowsToCome* waiting) {
            Grid& g = *state;
            if (waiting) {
                auto* part = new QWidget;
                g.grid = new QGridLayout(part);
                g.columns(g.grid);
                g.row = 0;
                g.body->insertWidget(g.body->indexOf(waiting), part);
            }
            for (const std::size_t end = std::min(count, *next + chunk); *next < end; ++*next)
                make(g, *next);
            if (*next == count)
                finish(g);
            g.fitted->spread();
            if (*next < count) {
                // Only the last grid ends with the card's bottom margin.
                g.grid->setContentsMargins(0, 0, 0, 0);
                if (waiting)
                    waiting->setFixedHeight(int(count - *next) * height + 8);
                return;
            }
            if (waiting) {
                waiting->hide();
                waiting->deleteLater();
            }
        };
        // The first chunk at once, under the header: what a page shows before any scrolling.
        more(nullptr);
        if (*next < count) {
            auto* waiting = new RowsToCome;
            waiting->setMore([more, waiting] { more(waiting); });
            waiting->setFixedHeight(int(count - *next) * height + 8);
            body->addWidget(waiting);
        }
        row = state->row;
    }
    void empty(const QString& text) {
        KitLabel* l = label(text, 13, QFont::Normal, KitLabel::Tone::secondary);
        l->setObjectName(QStringLiteral("emptyState"));
        l->setWordWrap(true);
        l->setContentsMargins(0, 20, 0, 12);
        grid->addWidget(l, row++, 1, 1, int(widths.size()));
    }
};

// A card whose lines wrap takes the height for its width: its one-line height
// as a maximum would cut the wrapped lines.
void wrapping(Card* card) { card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }

QWidget* lineWith(const std::vector<QWidget*>& parts, int spacing, bool trailingSpace = true) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* part : parts)
        row->addWidget(part);
    if (trailingSpace)
        row->addStretch();
    return w;
}

// The invoice sheet: Return marks, Escape cancels; the field starts empty each time.
std::optional<QString> invoiceSheet(QWidget* parent, const QString& client, const QString& period) {
    QDialog sheet(parent);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.setFixedWidth(480);
    auto* v = new QVBoxLayout(&sheet);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(14);
    v->addWidget(label(say("Marquer comme facturé"), 20, QFont::Bold));
    KitLabel* sentence = label(QCoreApplication::translate("Reports",
                                                           "Le temps à facturer de %1, %2, passe à « Facturé » et sort "
                                                           "du montant à facturer.")
                                   .arg(client, period),
                               13, QFont::Normal, KitLabel::Tone::secondary);
    sentence->setWordWrap(true);
    v->addWidget(sentence);
    auto* number = new QLineEdit;
    number->setPlaceholderText(say("N° de facture (facultatif), ex. F-2026-014"));
    v->addWidget(number);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new SoftButton(say("Annuler"));
    auto* mark = new SoftButton(say("Marquer comme facturé"), true);
    Sheet::setRole(cancel, Sheet::Role::cancel);
    Sheet::setRole(mark, Sheet::Role::main);
    buttons->addWidget(cancel);
    buttons->addWidget(mark);
    v->addLayout(buttons);
    QObject::connect(cancel, &QAbstractButton::clicked, &sheet, &QDialog::reject);
    QObject::connect(mark, &QAbstractButton::clicked, &sheet, &QDialog::accept);
    Sheet::prepare(&sheet);
    if (sheet.exec() != QDialog::Accepted)
        return std::nullopt;
    return number->text();
}

bool payConfirmation(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, say("Marquer comme payé\u202F?"),
                    say("Tout le temps facturable affiché (à facturer ou facturé) passe à « Payé »."), QMessageBox::Cancel,
                    parent);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* action = box.addButton(say("Marquer comme payé"), QMessageBox::AcceptRole);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(action);
}

// A day's name, and its pills when it is a weekend or a holiday.
QWidget* dayCell(const QString& text, bool weekend, bool holiday) {
    std::vector<QWidget*> parts{new TableText(text, 13, QFont::Normal, TableText::Tone::primary, 0, 200)};
    if (weekend)
        parts.push_back(new Pill(say("Week-end"), Palette::peach));
    if (holiday)
        parts.push_back(new Pill(say("Férié"), Palette::lavender));
    QWidget* day = lineWith(parts, 8);
    day->setObjectName(QStringLiteral("dayCell"));
    return day;
}

}

namespace ReportsTables {

bool numeric(const ReportTable& table, int column) {
    if (column < 1)
        return false;
    for (const auto& row : table.rows) {
        if (column >= int(row.size()))
            continue;
        const TableCell::Kind kind = row[std::size_t(column)].kind;
        if (kind == TableCell::Kind::text || kind == TableCell::Kind::date)
            return false;
    }
    return true;
}

QStringList rowTexts(const std::vector<TableCell>& cells, qsizetype columns, DurationStyle style) {
    QStringList out;
    for (const TableCell& c : cells)
        out << c.display(style);
    while (out.size() < columns)
        out << QString();
    return out.mid(0, std::max<qsizetype>(columns, 1));
}

bool sameTable(const ReportTable& before, const ReportTable& after, DurationStyle style) {
    if (before.title != after.title || before.headers != after.headers || before.rows.size() != after.rows.size() ||
        before.totals.has_value() != after.totals.has_value())
        return false;
    const qsizetype columns = after.headers.size();
    const auto same = [&](const std::vector<TableCell>& a, const std::vector<TableCell>& b) {
        return a == b || rowTexts(a, columns, style) == rowTexts(b, columns, style);
    };
    for (std::size_t i = 0; i < after.rows.size(); ++i)
        if (!same(before.rows[i], after.rows[i]))
            return false;
    return !after.totals || same(*before.totals, *after.totals);
}

namespace {

// What a long table shows, kept on it for the rows it makes later and for the
// next drawing to tell whether it shows alike.
class TableShown final : public QObject {
public:
    std::shared_ptr<const ReportTable> table;
    DurationStyle style = DurationStyle::decimal;
};

// What a table keeps of what it shows. A plain QObject, found by its name:
// it declares no type of its own to Qt.
template <typename Kept>
Kept* keptOn(QWidget* table, const char* name) {
    return table ? dynamic_cast<Kept*>(table->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                 : nullptr;
}
template <typename Kept>
Kept* keep(QWidget* table, const char* name) {
    auto* kept = new Kept;
    kept->setObjectName(QLatin1String(name));
    kept->setParent(table);
    return kept;
}

}

bool showsAlike(QWidget* table, const ReportTable& now, DurationStyle style) {
    auto* shown = keptOn<TableShown>(table, "tableShown");
    return shown && shown->style == style && sameTable(*shown->table, now, style);
}

QWidget* genericTable(const ReportTable& table, DurationStyle style) {
    std::vector<int> widths;
    for (int i = 0; i < table.headers.size(); ++i)
        widths.push_back(numeric(table, i) ? 90 : 0);
    Grid g(table.title, ReportsPageModel::lineCount(int(table.rows.size())), widths, 8, true);
    // One copy, for the rows made as the page scrolls and for the next drawing to compare with.
    auto* shown = keep<TableShown>(g.card, "tableShown");
    shown->table = std::make_shared<const ReportTable>(table);
    shown->style = style;
    g.header(table.headers);
    if (table.rows.empty()) {
        g.empty(say("Rien à afficher sur cette période."));
        return g.card;
    }
    auto texts = [columns = table.headers.size(), style](const std::vector<TableCell>& cells) {
        return rowTexts(cells, columns, style);
    };
    // The totals, under the last row, are often the widest figures: the first rows' columns have room for them.
    if (table.totals)
        g.fitTexts(texts(*table.totals), true);
    g.lazyRows(
        table.rows.size(), Grid::rowHeight(9),
        [rows = shown->table, texts](Grid& grid, std::size_t i) { grid.texts(texts(rows->rows[i]), false); },
        [totals = table.totals, texts](Grid& grid) {
            if (totals)
                grid.texts(texts(*totals), true);
        });
    return g.card;
}

QWidget* projectTable(const Report& report, const BillingStatuses& projectStatuses) {
    Grid g(say("Par projet"), QString(), {0, 110, 80, 70, 110, 110}, 0);
    g.header({say("Client — projet"), say("Statut"), say("Heures"), say("Jours"), say("Tarif"), say("Montant HT")});
    if (report.projects.empty()) {
        g.empty(say("Aucun temps rattaché à un projet sur cette période. Créez des règles dans Projets & clients ou "
                   "corrigez la chronologie."));
        return g.card;
    }
    double seconds = 0;
    for (const ReportProjectRow& row : report.projects) {
        seconds += row.seconds;
        std::vector<QWidget*> parts;
        auto* swatch = new QWidget;
        swatch->setFixedSize(11, 11);
        swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;")
                                  .arg(Palette::named(row.project.color).strong.color().name()));
        parts.push_back(swatch);
        // Long names give way before the figures: they end in "…" rather than widen the page.
        if (row.client) {
            parts.push_back(new TableText(row.client->name, 13, QFont::Normal, TableText::Tone::secondary, 0, 60));
            parts.push_back(new TableText(QStringLiteral("\u203A"), 13, QFont::Normal, TableText::Tone::tertiary, 0));
        }
        parts.push_back(new TableText(row.project.name, 13, QFont::Medium, TableText::Tone::primary, 0, 80));
        if (!row.project.billable)
            parts.push_back(new Pill(say("Non facturable"), Palette::lavender));
        QWidget* name = lineWith(parts, 10);
        name->setObjectName(QStringLiteral("projectCell"));
        g.place(name, 0);
        if (row.project.billable)
            if (const auto status = projectStatuses.find(row.project.id); status != projectStatuses.end()) {
                auto* pill = new Pill(Billing::label(status->second), statusAccent(status->second));
                pill->setObjectName(QStringLiteral("statusPill"));
                g.place(pill, 1, Qt::AlignRight);
            }
        const bool billable = row.project.billable;
        g.cell(2, Format::hours(row.seconds));
        g.cell(3, billable ? ReportFormat::days(row.days) : dash);
        g.cell(4, billable ? row.project.rateLabel() : dash);
        g.cell(5, billable ? Format::euros(row.amountCents) : dash, 13, QFont::DemiBold);
        g.end(10);
        g.rule();
    }
    g.cell(0, say("Total"), 13, QFont::DemiBold);
    g.cell(2, Format::hours(seconds), 13, QFont::DemiBold);
    g.cell(3, ReportFormat::days(report.billedDays), 13, QFont::DemiBold);
    g.cell(5, Format::euros(report.amountCents), 13, QFont::DemiBold);
    g.end(12, std::make_pair(Theme::subtle, 1.0));
    return g.card;
}

// The days with activity: those the table shows.
std::vector<DayTotal> shownDays(const std::vector<DayTotal>& daily) {
    std::vector<DayTotal> shown;
    for (const DayTotal& d : daily)
        if (d.active > 0)
            shown.push_back(d);
    return shown;
}

// A day's figures as its row writes them.
QStringList dayTexts(const DayTotal& d) {
    return {Format::longDay(d.day), Format::duration(d.active), Format::duration(d.billable),
            d.amountCents < 1 ? dash : Format::euros(d.amountCents)};
}

bool sameDays(const std::vector<DayTotal>& before, const std::vector<DayTotal>& after) {
    const std::vector<DayTotal> a = shownDays(before), b = shownDays(after);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool equal = a[i].day == b[i].day && a[i].active == b[i].active && a[i].billable == b[i].billable &&
                           a[i].amountCents == b[i].amountCents;
        if (!equal && dayTexts(a[i]) != dayTexts(b[i]))
            return false;
    }
    return true;
}

namespace {

// What a day table shows, kept on it so that its last day, today's, is
// written again in place at a recording tick.
class DayRows final : public QObject {
public:
    std::shared_ptr<std::vector<DayTotal>> shown;
    std::shared_ptr<ColumnWidths> fitted;
    std::vector<QPointer<TableText>> last;  // the last day's figures, once its row is made
};

}

bool updateDays(QWidget* table, const std::vector<DayTotal>& daily) {
    auto* rows = keptOn<DayRows>(table, "dayRows");
    if (!rows)
        return false;
    std::vector<DayTotal> now = shownDays(daily);
    const std::vector<DayTotal>& shown = *rows->shown;
    if (now.empty() || now.size() != shown.size() || now.back().day != shown.back().day ||
        !sameDays(std::vector<DayTotal>(shown.begin(), shown.end() - 1), std::vector<DayTotal>(now.begin(), now.end() - 1)))
        return false;
    rows->shown->back() = now.back();
    const QStringList texts = dayTexts(now.back());
    for (std::size_t i = 0; i < rows->last.size(); ++i)
        if (TableText* text = rows->last[i]) {
            text->setText(texts[qsizetype(i) + 1]);
            rows->fitted->fit(i + 1, {text->minimumSizeHint().width(), text->sizeHint().width()});
        }
    rows->fitted->spread();
    return true;
}

QWidget* dayTable(const Report& report) {
    // Copies: the drawing changes in place at each tick of today.
    auto shown = std::make_shared<std::vector<DayTotal>>(shownDays(report.daily));
    Grid g(say("Par jour"), ReportsPageModel::dayCount(int(shown->size())), {0, 90, 100, 110}, 0);
    g.header({say("Jour"), say("Actif"), say("Facturable"), say("Montant HT")});
    if (shown->empty()) {
        g.empty(say("Aucune activité sur cette période."));
        return g.card;
    }
    auto* rows = keep<DayRows>(g.card, "dayRows");
    rows->shown = shown;
    rows->fitted = g.fitted;
    g.lazyRows(
        shown->size(), Grid::rowHeight(9),
        [shown, rows = QPointer<DayRows>(rows)](Grid& grid, std::size_t i) {
            const DayTotal& d = (*shown)[i];
            // The day as every other view writes it in the interface language.
            const QStringList texts = dayTexts(d);
            grid.place(dayCell(texts[0], Format::calendar().isWeekend(d.day), Holidays::isHoliday(d.day)), 0);
            std::vector<QPointer<TableText>> figures{grid.cell(1, texts[1]), grid.cell(2, texts[2]),
                                                     grid.cell(3, texts[3], 13, QFont::DemiBold)};
            if (rows && i + 1 == shown->size())
                rows->last = std::move(figures);
            grid.end(9);
            // No divider under the last day.
            if (i + 1 < shown->size())
                grid.rule();
        },
        [](Grid&) {});
    return g.card;
}

}

ReportsPage::ReportsPage(const ShellServices& services, ReportTemplate templ, QWidget* parent)
    : QWidget(parent),
      model_(new ReportsPageModel({services.workspace, services.projects, services.billing, services.tracker,
                                   services.catalog},
                                  templ, this)) {
    askInvoice = [this](const QString& client, const QString& period) { return invoiceSheet(this, client, period); };
    confirmPaid = [this] { return payConfirmation(this); };

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(24);

    // The actions wrap rather than run off a narrow page when the message is long.
    auto* trailing = new QWidget;
    auto* actions = new WrapRow(trailing, 10, 10);
    described_ = label(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    describe_ = new SoftButton(say("Décrire les lignes"));
    describe_->setObjectName(QStringLiteral("describe"));
    describe_->setSymbol(QStringLiteral("text.quote"));
    auto* menu = new QMenu;
    // Named after the separator the file takes in the report locale.
    menu->addAction(CSVExport::separator() == QLatin1String(";") ? say("CSV (Excel français)")
                                                                 : say("CSV (séparateur virgule)"),
                    this, [this] { exportCSV(); });
    menu->addSeparator();
    menu->addAction(say("Excel (.xlsx)"), this, [this] { exportData(QStringLiteral("xlsx")); });
    menu->addAction(say("Page web (.html)"), this, [this] { exportData(QStringLiteral("html")); });
    menu->addAction(say("JSON"), this, [this] { exportData(QStringLiteral("json")); });
    exportButton_ = new MenuCapsule(say("Exporter"), QStringLiteral("square.and.arrow.up"), menu);
    exportButton_->setObjectName(QStringLiteral("export"));
    pdf_ = new SoftButton(say("Relevé PDF"), true);
    pdf_->setObjectName(QStringLiteral("pdf"));
    pdf_->setSymbol(QStringLiteral("doc.richtext"));
    for (QWidget* w : std::initializer_list<QWidget*>{described_, describe_, exportButton_, pdf_})
        actions->addWidget(w);
    connect(pdf_, &QAbstractButton::clicked, this, &ReportsPage::exportPDF);
    connect(describe_, &QAbstractButton::clicked, model_, &ReportsPageModel::describeMissing);
    header_ = new PageHeader(say("Rapports"), QString(), trailing);
    layout_->addWidget(header_);

    // Filters, in the report locale.
    const ReportsFilters& f = model_->filters();
    auto* card = new Card(16, false);
    card->setLocale(reportLocale());
    wrapping(card);
    // Each line of filters wraps by groups in a narrow window.
    auto* row1 = new QWidget;
    auto* line1 = new WrapRow(row1, 18, 14);
    QList<MenuCapsule::Option> periods;
    for (const ReportPeriod p : ReportPeriods::all())
        periods.append({int(p), ReportPeriods::label(p)});
    period_ = new MenuCapsule(periods, int(f.period));
    period_->setObjectName(QStringLiteral("period"));
    period_->setFixedWidth(240);
    customDays_ = new QWidget;
    auto* days = new QHBoxLayout(customDays_);
    days->setContentsMargins(0, 0, 0, 0);
    const ProgramCalendar cal = Format::calendar();
    from_ = new DateField(cal.day(f.customStart));
    to_ = new DateField(cal.day(f.customEnd));
    for (QDateEdit* e : {from_, to_}) {
        e->setLocale(reportLocale());
        e->setCalendarPopup(true);
    }
    days->addWidget(label(say("Du")));
    days->addWidget(from_);
    days->addWidget(label(say("au")));
    days->addWidget(to_);
    client_ = new MenuCapsule(clientOptions(), QVariant());
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedWidth(260);
    auto* periodGroup = new QWidget;
    auto* periodLine = new WrapRow(periodGroup, 18, 14);
    periodLine->addWidget(label(say("Période")));
    periodLine->addWidget(period_);
    periodLine->addWidget(customDays_);
    line1->addWidget(periodGroup);
    line1->addStretch();
    line1->addWidget(lineWith({label(say("Client")), client_}, 18, false));
    auto* row2 = new QWidget;
    auto* line2 = new WrapRow(row2, 18, 14);
    QList<MenuCapsule::Option> templates;
    for (const ReportTemplate t : ReportTemplates::all())
        templates.append({int(t), ReportTemplates::label(t)});
    template_ = new MenuCapsule(templates, int(f.templ));
    template_->setObjectName(QStringLiteral("template"));
    template_->setFixedWidth(290);
    QList<SegmentedControl::Option> statuses{{int(StatusFilter::all), say("Tout")},
                                             {int(StatusFilter::toBill), say("À facturer")},
                                             {int(StatusFilter::billed), say("Facturé")},
                                             {int(StatusFilter::paid), say("Payé")}};
    status_ = new SegmentedControl(statuses, int(f.statusFilter));
    status_->setMinimumWidth(300);
    status_->setMaximumWidth(380);
    duration_ = new SegmentedControl(QList<SegmentedControl::Option>{{int(DurationStyle::decimal),
                                       QCoreApplication::translate("Reports", "%1 h").arg(ReportFormat::decimal(2.5, 2))},
                                      {int(DurationStyle::clock), QStringLiteral("2:30")}},
                                     int(f.durationStyle));
    duration_->setFixedWidth(170);
    duration_->setToolTip(say("Durées en heures décimales (2,50) ou en heures et minutes (2:30)"));
    line2->addWidget(lineWith({label(say("Modèle")), template_}, 18, false));
    // The two segmented controls keep together, on their own line when narrow.
    auto* segments = new QWidget;
    auto* segmentsLine = new WrapRow(segments, 18, 14);
    segmentsLine->addWidget(status_);
    segmentsLine->addStretch();
    segmentsLine->addWidget(duration_);
    line2->addWidget(segments, 1);
    card->contentLayout()->setSpacing(14);
    card->contentLayout()->addWidget(row1);
    card->contentLayout()->addWidget(row2);
    layout_->addWidget(card);

    connect(period_, &MenuCapsule::activated, this,
            [this](const QVariant& v) { model_->setPeriod(ReportPeriod(v.toInt())); });
    connect(from_, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { model_->setCustomStart(Format::calendar().startOfDay(d)); });
    connect(to_, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { model_->setCustomEnd(Format::calendar().startOfDay(d)); });
    connect(client_, &MenuCapsule::activated, this, [this](const QVariant& id) {
        model_->setClientID(id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt);
    });
    connect(template_, &MenuCapsule::activated, this,
            [this](const QVariant& v) { model_->setTemplate(ReportTemplate(v.toInt())); });
    connect(status_, &SegmentedControl::activated, this,
            [this](const QVariant& v) { model_->setStatusFilter(StatusFilter(v.toInt())); });
    connect(duration_, &SegmentedControl::activated, this,
            [this](const QVariant& v) { model_->setDurationStyle(DurationStyle(v.toInt())); });
    connect(model_, &ReportsPageModel::drawn, this, &ReportsPage::redraw);
    connect(model_, &ReportsPageModel::describingChanged, this, &ReportsPage::redraw);
    layout_->addStretch();
    redraw();
}

QList<MenuCapsule::Option> ReportsPage::clientOptions() {
    QList<MenuCapsule::Option> options{{QVariant(), say("Tous les clients")}};
    for (const Client& c : model_->clients())
        options.append({QVariant::fromValue<qlonglong>(c.id), c.name});
    return options;
}

void ReportsPage::showEvent(QShowEvent* e) {
    model_->setVisible(true);
    QWidget::showEvent(e);
}

void ReportsPage::hideEvent(QHideEvent* e) {
    model_->setVisible(false);
    QWidget::hideEvent(e);
}

struct ReportsPage::Shown {
    ReportTemplate templ = ReportTemplate::statement;
    DurationStyle style = DurationStyle::decimal;
    QStringList billing;
    std::vector<ReportFigure> figures;
    QStringList holidays;
    std::vector<ReportProjectRow> projects;
    BillingStatuses projectStatuses;
    std::vector<DayTotal> daily;
    // The last section: the day table, whose last day changes in place, or the
    // long table, which holds what it shows.
    QPointer<QWidget> table;

    // Which of the `count` sections `now` shows alike, in the body's order;
    // none when the body would hold other sections.
    std::vector<bool> kept(const Shown& now, const ReportTable& nowTable, std::size_t count) const {
        if (now.templ != templ || now.holidays.isEmpty() != holidays.isEmpty())
            return {};
        std::vector<bool> out{now.billing == billing, now.figures == figures};
        if (!holidays.isEmpty())
            out.push_back(now.holidays == holidays);
        if (templ == ReportTemplate::statement) {
            out.push_back(now.projects == projects && now.projectStatuses == projectStatuses);
            out.push_back(ReportsTables::sameDays(daily, now.daily) || ReportsTables::updateDays(table, now.daily));
        } else {
            out.push_back(ReportsTables::showsAlike(table, nowTable, now.style));
        }
        return out.size() == count ? out : std::vector<bool>();
    }
};

ReportsPage::~ReportsPage() = default;

void ReportsPage::redraw() {
    const ReportsDrawing& d = model_->drawing();
    const ReportsFilters& f = model_->filters();
    header_->setSubtitle(QCoreApplication::translate("Reports", "%1, %2.")
                             .arg(ReportTemplates::label(f.templ), d.report.periodLabel()));
    described_->setText(model_->described().value_or(QString()));
    described_->setVisible(model_->described().has_value());
    const bool working = model_->describing();
    describe_->setEnabled(!working);
    describe_->setText(working ? say("Rédaction…") : say("Décrire les lignes"));
    describe_->setToolTip(ReportsPageModel::helpText(d.missing, LanguageModel::shared().availability().available));
    const bool ready = model_->ready();
    describe_->setVisible(ready && d.missing >= 1 && !d.error);
    exportButton_->setEnabled(ready && !d.error);
    pdf_->setEnabled(ready && !d.error);
    customDays_->setVisible(f.period == ReportPeriod::custom);

    // Made again only when the clients changed.
    client_->setOptions(clientOptions(), f.clientID ? QVariant::fromValue<qlonglong>(*f.clientID) : QVariant());
    period_->setValue(int(f.period));
    template_->setValue(int(f.templ));

    // The content under the filters: each section of the drawing, kept when it
    // shows what the one shown does. A recording tick changes today's figures,
    // seldom their texts, and making a long table's first rows again at each
    // tick would cost the page far more than the dashboard.
    auto now = std::make_unique<Shown>();
    std::vector<std::function<QWidget*()>> makers;
    if (ready && !d.error) {
        now->templ = f.templ;
        now->style = f.durationStyle;
        now->billing = {Format::euros(d.totals.toBillCents), Format::hours(d.totals.toBillSeconds),
                        Format::euros(d.totals.billedCents), Format::euros(d.totals.paidCents),
                        d.toBill.empty() ? QStringLiteral("0") : QStringLiteral("1"),
                        d.unpaid.empty() ? QStringLiteral("0") : QStringLiteral("1")};
        now->figures = ReportsPageModel::figures(d.report);
        now->holidays = ReportsPageModel::holidayPills(d.report);
        makers = {[this, &d] { return billingBar(d); }, [this, &d] { return figures(d); }};
        if (!now->holidays.isEmpty())
            makers.push_back([this, &d] { return holidays(d); });
        if (f.templ == ReportTemplate::statement) {
            now->projects = d.report.projects;
            now->projectStatuses = d.projectStatuses;
            now->daily = d.report.daily;
            makers.push_back([&d] { return ReportsTables::projectTable(d.report, d.projectStatuses); });
            makers.push_back([&d] { return ReportsTables::dayTable(d.report); });
        } else {
            makers.push_back([&d, &f] { return ReportsTables::genericTable(d.table, f.durationStyle); });
        }
    }
    const std::vector<bool> kept = shown_ && body_ ? shown_->kept(*now, d.table, makers.size()) : std::vector<bool>();
    if (!kept.empty()) {
        auto* v = static_cast<QVBoxLayout*>(body_->layout());
        for (std::size_t i = 0; i < makers.size(); ++i) {
            if (kept[i])
                continue;
            QWidget* old = v->itemAt(int(i))->widget();
            delete v->replaceWidget(old, makers[i]());
            delete old;
        }
        shown_ = std::move(now);
        shown_->table = v->itemAt(int(makers.size()) - 1)->widget();
        return;
    }
    delete body_;
    body_ = new QWidget;
    auto* v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(24);
    if (!ready) {
        // The first drawing is being read: nothing to show yet.
    } else if (d.error) {
        KitLabel* error = label(say("Lecture impossible\u202F: ") + *d.error, 13, QFont::Normal, KitLabel::Tone::secondary);
        error->setObjectName(QStringLiteral("readError"));
        error->setWordWrap(true);
        v->addWidget(error);
    } else {
        for (const auto& make : makers)
            v->addWidget(make());
    }
    layout_->insertWidget(2, body_);
    shown_ = makers.empty() ? nullptr : std::move(now);
    if (shown_)
        shown_->table = v->itemAt(int(makers.size()) - 1)->widget();
}

QWidget* ReportsPage::billingBar(const ReportsDrawing& d) {
    auto* card = new Card(16, false);
    card->setObjectName(QStringLiteral("billingBar"));
    wrapping(card);
    // The figures, then the buttons at the right end or under them when narrow.
    auto* row = new WrapRow(nullptr, 22, 14);
    auto* totals = new QWidget;
    auto* totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->setSpacing(22);
    auto figure = [&](BillingStatus status, const QString& value, const QString& detail) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        auto* dot = new QWidget;
        dot->setFixedSize(9, 9);
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;")
                               .arg(status == BillingStatus::nonBillable ? Theme::secondaryText().name()
                                                                          : statusAccent(status).strong.color().name()));
        h->addWidget(dot);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(label(Billing::label(status), 11.5, QFont::Medium, KitLabel::Tone::secondary));
        texts->addWidget(label(value, 17, QFont::Bold));
        texts->addWidget(label(detail, 11, QFont::Normal, KitLabel::Tone::secondary));
        h->addLayout(texts);
        totalsRow->addWidget(w);
    };
    figure(BillingStatus::toBill, Format::euros(d.totals.toBillCents), Format::hours(d.totals.toBillSeconds));
    figure(BillingStatus::billed, Format::euros(d.totals.billedCents), say("facturé, non payé"));
    figure(BillingStatus::paid, Format::euros(d.totals.paidCents), say("encaissé"));
    row->addWidget(totals);
    row->addStretch();
    auto* billButton = new SoftButton(say("Marquer comme facturé…"));
    billButton->setObjectName(QStringLiteral("bill"));
    billButton->setSymbol(QStringLiteral("doc.text"));
    billButton->setEnabled(!d.toBill.empty());
    auto* payButton = new SoftButton(say("Marquer comme payé"), true);
    payButton->setObjectName(QStringLiteral("pay"));
    payButton->setSymbol(QStringLiteral("checkmark.circle"));
    payButton->setEnabled(!d.unpaid.empty());
    connect(billButton, &QAbstractButton::clicked, this, &ReportsPage::bill);
    connect(payButton, &QAbstractButton::clicked, this, &ReportsPage::pay);
    row->addWidget(lineWith({billButton, payButton}, 22, false));
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget* ReportsPage::figures(const ReportsDrawing& d) {
    auto* w = new QWidget;
    // Equal cards, on two lines when the five do not fit side by side.
    auto* row = new WrapRow(w, 14, 14);
    row->setColumns(true);
    for (const ReportFigure& fig : ReportsPageModel::figures(d.report)) {
        auto* card = new Card(16, false);
        auto* h = new QHBoxLayout;
        h->setSpacing(12);
        h->addWidget(new IconBadge(fig.symbol, Palette::named(fig.accent), 34));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(label(fig.label, 12, QFont::Medium, KitLabel::Tone::secondary));
        // Shrinks to 60 % of its size before it is cut.
        auto* value = new FittedLabel(fig.value, Fonts::ui(19, QFont::Bold), 0.6);
        value->setObjectName(QStringLiteral("figureValue"));
        texts->addWidget(value);
        h->addLayout(texts, 1);
        card->contentLayout()->addLayout(h);
        row->addWidget(card, 1);
    }
    return w;
}

QWidget* ReportsPage::holidays(const ReportsDrawing& d) {
    auto* w = new QWidget;
    auto* line = new WrapRow(w, 8, 8);
    line->addWidget(label(say("Fériés\u202F:"), 12.5, QFont::Medium, KitLabel::Tone::secondary));
    for (const QString& text : ReportsPageModel::holidayPills(d.report))
        line->addWidget(new Pill(text, Palette::lavender));
    return w;
}

void ReportsPage::bill() {
    const ReportsDrawing& d = model_->drawing();
    if (d.toBill.empty() || d.error)
        return;
    const std::vector<std::int64_t> ids = d.toBill;
    const QString client = d.client ? d.client->name : say("tous les clients");
    const std::optional<QString> number = askInvoice(client, d.report.periodLabel());
    if (number)
        model_->markBilled(ids, *number);
}

void ReportsPage::pay() {
    const std::vector<std::int64_t> ids = model_->drawing().unpaid;
    if (ids.empty() || !confirmPaid())
        return;
    model_->markPaid(ids);
}

void ReportsPage::exportBytes(const ReportExport& file) {
    if (file.name.isEmpty())
        return;
    const QByteArray bytes = file.bytes;
    ExportPanel::save(this, file.name, file.type,
                      [bytes](const QString& path) { return ExportPanel::writeBytes(path, bytes); });
}

void ReportsPage::exportCSV() { exportBytes(model_->csvExport()); }

void ReportsPage::exportData(const QString& type) { exportBytes(model_->dataExport(type)); }

void ReportsPage::exportPDF() {
    const ReportsDrawing& d = model_->drawing();
    if (d.error || !model_->ready())
        return;
    const Report report = d.report;
    ExportPanel::save(this, ReportsPageModel::pdfName(report), QStringLiteral("pdf"),
                      [report](const QString& path) { return PDFExport::write(report, path); });
}
