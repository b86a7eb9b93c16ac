#include "import/views/ImportView.h"

#include "app/ui/Card.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/KitLabel.h"
#include "app/ui/LabelledSwitch.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "import/views/MappingEditor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int margin = 24;
constexpr int blockSpacing = 16;
// Room kept between a sheet and the edges of its screen's free area.
constexpr int screenMargin = 24;
// The least the scrolling part keeps, so the buttons never cover the preview.
constexpr int leastScrollHeight = 160;

QWidget* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Theme::border.color().name()));
    return line;
}

QWidget* symbolLine(const QString& symbol, const QString& text, double size, QFont::Weight weight,
                    const AdaptiveColor& color) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(Symbols::icon(symbol, color.color(), size).pixmap(int(size + 2), int(size + 2)));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new KitLabel(text, size, weight);
    label->setColor(color);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, 1);
    return row;
}

// A title over the first few lines it counts.
QVBoxLayout* lineList(const QString& title, const QStringList& lines, const QString& name) {
    auto* list = new QVBoxLayout;
    list->setSpacing(3);
    list->addWidget(new KitLabel(title, 12, QFont::DemiBold));
    for (const QString& text : lines) {
        auto* line = new KitLabel(text, 11.5, QFont::Normal, KitLabel::Tone::secondary);
        line->setObjectName(name);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        list->addWidget(line);
    }
    return list;
}

QVBoxLayout* column(QWidget* owner, int top, int bottom) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, top, margin, bottom);
    layout->setSpacing(blockSpacing);
    return layout;
}

// What scrolls: as tall as its content at the width it is given. (A layout's
// minimum size puts each wrapping text and row of menus at its narrowest, far
// taller than they are; the scroll area would keep that height as blank.)
class ScrollBody final : public QWidget {
public:
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// Height of a part for the sheet's width, wrapped texts included.
int heightOf(const QWidget* part) {
    const int forWidth = part->hasHeightForWidth() ? part->heightForWidth(ImportView::sheetWidth) : -1;
    return forWidth >= 0 ? forWidth : part->sizeHint().height();
}

// The preview table: seven cells a row, every row with the same widths. The
// first four columns take at least their usual widths and grow to their widest
// text, so a time such as "10:30 AM" is never cut; client, project and note
// are cut with "…" and keep their whole text in a tooltip.
class PreviewTable {
public:
    static constexpr int cellSpacing = 8;
    static constexpr int rowPadding = 14;

    explicit PreviewTable(int width) : width_(width) {}

    void add(const QStringList& cells, bool head) {
        std::array<KitLabel*, 7> row{};
        for (int i = 0; i < 7; ++i) {
            auto* cell = new KitLabel(cells.value(i), head ? 11 : 12, head ? QFont::DemiBold : QFont::Normal,
                                      head ? KitLabel::Tone::secondary : KitLabel::Tone::primary);
            cell->setTextFormat(Qt::PlainText);
            if (i < 4)
                widths_[i] = std::max(widths_[i], cell->sizeHint().width());
            row[i] = cell;
        }
        rows_.push_back(row);
    }

    // The rows, laid out; the first one is the heading.
    std::vector<QWidget*> build() {
        int used = 2 * rowPadding + 6 * cellSpacing;
        for (int i = 0; i < 6; ++i)
            used += widths_[i];
        widths_[6] = std::max(40, width_ - used);  // the note's cut; the cell takes what remains
        std::vector<QWidget*> out;
        for (const auto& cells : rows_) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(rowPadding, 6, rowPadding, 6);
            layout->setSpacing(cellSpacing);
            for (int i = 0; i < 7; ++i) {
                KitLabel* cell = cells[i];
                if (i >= 4) {
                    const QString whole = cell->text();
                    const QString shown = cell->fontMetrics().elidedText(whole, Qt::ElideRight, widths_[i]);
                    if (shown != whole) {
                        cell->setText(shown);
                        cell->setToolTip(whole);
                    }
                }
                if (i < 6) {
                    cell->setFixedWidth(widths_[i]);
                    layout->addWidget(cell);
                } else {
                    cell->setMinimumWidth(0);
                    layout->addWidget(cell, 1);
                }
            }
            out.push_back(row);
        }
        return out;
    }

private:
    int width_;
    std::array<int, 7> widths_{82, 50, 50, 64, 120, 130, 0};
    std::vector<std::array<KitLabel*, 7>> rows_;
};

// Work going on in a worker, of no known length: the window answers meanwhile.
QWidget* workingLine(const QString& text, const QString& name) {
    auto* line = new QWidget;
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new KitLabel(text, 12, QFont::Normal, KitLabel::Tone::secondary));
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(120);
    row->addWidget(busy);
    row->addStretch(1);
    return line;
}

}  // namespace

ImportView::FileChooser ImportView::openPanel() {
    return [](QWidget* parent) -> std::optional<QString> {
        return FileDialogs::openFile(
            parent, QCoreApplication::translate("ImportView",
                                                "Choisissez l'export CSV de Toggl Track, Timing, Rize ou d'un autre outil."),
            QCoreApplication::translate("ImportView", "Fichiers CSV ou texte (*.csv *.txt)"));
    };
}

ImportView::ImportView(Workspace& workspace, FileChooser chooser, QWidget* parent)
    : QWidget(parent), model_(workspace), chooser_(std::move(chooser)) {
    setUp();
}

ImportView::ImportView(Workspace& workspace, ImportPreview preview, const QString& fileName, QWidget* parent)
    : QWidget(parent), model_(workspace, std::move(preview), fileName), chooser_(openPanel()) {
    setUp();
}

void ImportView::setUp() {
    setFixedWidth(sheetWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own colour shows through.
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(scroll_, 1);
    connect(&model_, &ImportSheetModel::changed, this, &ImportView::rebuild);
    connect(&model_, &ImportSheetModel::progressed, this, &ImportView::showProgress);
    rebuild();
}

void ImportView::showProgress() {
    if (!progress_)
        return;
    const std::int64_t total = model_.progressTotal();
    // Counted in thousandths: the bar's range is an int.
    progress_->setRange(0, 1000);
    progress_->setValue(total > 0 ? int(model_.progressDone() * 1000 / total) : 0);
}

void ImportView::choose() {
    if (const std::optional<QString> path = chooser_ ? chooser_(this) : std::nullopt)
        model_.chooseFile(*path);
}

void ImportView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::window.color());
}

void ImportView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (model_.showsImportButton() && !model_.busy())
            model_.runImport();
        return;
    }
    QWidget::keyPressEvent(event);
}

int ImportView::fixedHeight() const { return heightOf(header_) + heightOf(bottom_); }

int ImportView::heightLimit() const {
    // Only a sheet in a window of its own is held to its screen; drawn alone
    // (the page renderer), it takes its whole height.
    if (window() == this || !screen())
        return QWIDGETSIZE_MAX;
    return screen()->availableGeometry().height() - 2 * screenMargin;
}

QSize ImportView::sizeHint() const {
    const int content = fixedHeight() + (scroll_->isHidden() ? 0 : heightOf(body_));
    return {sheetWidth, std::min(content, std::max(heightLimit(), fixedHeight()))};
}

QSize ImportView::minimumSizeHint() const {
    const int least = fixedHeight() + (scroll_->isHidden() ? 0 : std::min(heightOf(body_), leastScrollHeight));
    return {sheetWidth, std::min(least, std::max(heightLimit(), fixedHeight()))};
}

QWidget* ImportView::previewTable() {
    auto* card = new Card(0, false);
    auto* layout = card->contentLayout();
    layout->setSpacing(0);
    // The width left once the preview scrolls, so no cell runs under the scroll bar.
    PreviewTable table(sheetWidth - 2 * margin - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    table.add(ImportSheetModel::headings(), true);
    const auto entries = model_.shownEntries();
    for (const ImportEntry& e : entries)
        table.add(ImportSheetModel::cells(e), false);
    const std::vector<QWidget*> rows = table.build();
    layout->addWidget(rows.front());
    layout->addWidget(divider());
    if (entries.empty()) {
        auto* empty = new KitLabel(tr("Aucune ligne lisible : vérifiez les colonnes."), 12.5, QFont::Normal,
                                   KitLabel::Tone::secondary);
        empty->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(empty);
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        rows[i]->setObjectName(QStringLiteral("previewRow"));
        layout->addWidget(rows[i]);
    }
    return card;
}

void ImportView::rebuild() {
    // The parts that the click leading here may belong to leave the tree now
    // and are deleted once that click has returned.
    const auto retire = [](QWidget* part) {
        if (!part)
            return;
        part->hide();
        part->setParent(nullptr);
        part->deleteLater();
    };
    auto* outer = static_cast<QVBoxLayout*>(layout());
    const int scrolled = scroll_->verticalScrollBar()->value();
    retire(header_);
    retire(scroll_->takeWidget());
    retire(bottom_);

    // Header and failure line
    header_ = new QWidget(this);
    auto* top = column(header_, margin, 0);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KitLabel(tr("Importer un historique"), 20, QFont::Bold));
    auto* intro = new KitLabel(tr("Depuis Toggl Track, Timing, Rize ou n'importe quel CSV. Le temps importé devient du "
                                  "temps « hors ordinateur », rangé par client et projet."),
                               12.5, QFont::Normal, KitLabel::Tone::secondary);
    intro->setWordWrap(true);
    titles->addWidget(intro);
    header->addLayout(titles, 1);
    auto* chooseButton = new SoftButton(tr("Choisir un fichier CSV…"), !model_.preview());
    chooseButton->setObjectName(QStringLiteral("chooseButton"));
    connect(chooseButton, &QAbstractButton::clicked, this, &ImportView::choose);
    header->addWidget(chooseButton, 0, Qt::AlignTop);
    top->addLayout(header);
    chooseButton->setEnabled(!model_.busy());
    if (model_.busy()) {
        // The import or undo runs a slice at a time: the window answers meanwhile.
        auto* work = new QHBoxLayout;
        work->setSpacing(8);
        work->addWidget(new KitLabel(model_.progressText(), 12.5, QFont::Medium));
        progress_ = new QProgressBar;
        progress_->setObjectName(QStringLiteral("importProgress"));
        progress_->setTextVisible(false);
        work->addWidget(progress_, 1);
        top->addLayout(work);
        showProgress();
    } else {
        progress_ = nullptr;
    }
    if (model_.readingFile())
        top->addWidget(workingLine(model_.readingText(), QStringLiteral("fileReading")));
    if (model_.error())
        top->addWidget(symbolLine(QStringLiteral("exclamationmark.triangle"), *model_.error(), 12.5, QFont::Normal,
                                  Palette::vospel.strong));

    // What scrolls: the preview, the result and the earlier imports.
    auto* body = new ScrollBody;
    auto* middle = column(body, blockSpacing, 0);
    if (const auto& preview = model_.preview()) {
        auto* summary = new QHBoxLayout;
        summary->setSpacing(10);
        summary->addWidget(new Pill(model_.pillText(), Palette::lavender));
        auto* file = new KitLabel(model_.fileName(), 12.5, QFont::Medium);
        file->setTextFormat(Qt::PlainText);
        summary->addWidget(file);
        summary->addStretch(1);
        summary->addWidget(new KitLabel(model_.countText(), 12.5, QFont::DemiBold));
        middle->addLayout(summary);
        if (const QString& note = model_.encodingNote(); !note.isEmpty()) {
            auto* line = new KitLabel(note, 11.5, QFont::Normal, KitLabel::Tone::secondary);
            line->setObjectName(QStringLiteral("encodingNote"));
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            middle->addWidget(line);
        }
        if (const QString ignored = model_.ignoredColumnsText(); !ignored.isEmpty()) {
            auto* line = new KitLabel(ignored, 11.5, QFont::Normal, KitLabel::Tone::secondary);
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            middle->addWidget(line);
        }
        if (const QString refusal = model_.refusalText(); !refusal.isEmpty())
            middle->addWidget(symbolLine(QStringLiteral("exclamationmark.triangle"), refusal, 12.5, QFont::Normal,
                                         Palette::vospel.strong));
        if (model_.showsMappingEditor() || model_.showsDateOrder())
            middle->addWidget(new MappingEditor(model_));
        middle->addWidget(previewTable());
        if (!preview->warnings.isEmpty()) {
            middle->addLayout(lineList(model_.warningsTitle(), model_.shownWarnings(), QStringLiteral("warning")));
        }
        if (!preview->cautions.isEmpty())
            middle->addLayout(lineList(model_.cautionsTitle(), model_.shownCautions(), QStringLiteral("caution")));
        if (model_.checkingOverlaps() && !model_.result())
            middle->addWidget(workingLine(model_.checkingText(), QStringLiteral("overlapCheck")));
        for (const QString& overlap : model_.overlapTexts()) {
            QWidget* line = symbolLine(QStringLiteral("exclamationmark.triangle"), overlap, 12, QFont::Normal,
                                       Palette::yellow.strong);
            line->setObjectName(QStringLiteral("overlapLine"));
            middle->addWidget(line);
        }
        auto* skip = new LabelledSwitch(tr("Ignorer les entrées qui chevauchent du temps déjà suivi par Orvalie"));
        skip->setObjectName(QStringLiteral("skipOverlaps"));
        skip->setChecked(model_.skipOverlaps());
        connect(skip, &QAbstractButton::toggled, &model_, &ImportSheetModel::setSkipOverlaps);
        middle->addWidget(skip);
    }

    if (model_.result())
        middle->addWidget(symbolLine(QStringLiteral("checkmark.circle.fill"), model_.resultText(), 13, QFont::Medium,
                                     Palette::green.strong));

    if (!model_.batches().empty()) {
        middle->addWidget(divider());
        middle->addWidget(new KitLabel(tr("Imports précédents"), 13, QFont::DemiBold));
        for (const ImportBatch& batch : model_.shownBatches()) {
            auto* row = new QHBoxLayout;
            auto* text = new QVBoxLayout;
            auto* title = new KitLabel(ImportSheetModel::batchTitle(batch), 12.5, QFont::Normal);
            title->setTextFormat(Qt::PlainText);
            text->addWidget(title);
            text->addWidget(new KitLabel(ImportSheetModel::batchDetail(batch), 11.5, QFont::Normal,
                                         KitLabel::Tone::secondary));
            row->addLayout(text);
            row->addStretch(1);
            auto* undo = new SoftButton(tr("Annuler cet import"));
            undo->setEnabled(!model_.busy());
            Sheet::setRole(undo, Sheet::Role::destructive);
            connect(undo, &QAbstractButton::clicked, this, [this, batch] { askUndo(batch); });
            row->addWidget(undo);
            middle->addLayout(row);
        }
    }
    middle->addStretch(1);
    scroll_->setWidget(body);
    body->setAutoFillBackground(false);  // the scroll area sets it
    body_ = body;
    scroll_->setHidden(middle->count() == 1);

    // The buttons
    bottom_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(bottom_);
    buttons->setContentsMargins(margin, blockSpacing, margin, margin);
    buttons->addStretch(1);
    auto* close = new SoftButton(tr("Fermer"));
    close->setObjectName(QStringLiteral("closeButton"));
    Sheet::setRole(close, Sheet::Role::cancel);
    connect(close, &QAbstractButton::clicked, this, &ImportView::closeRequested);
    buttons->addWidget(close);
    if (model_.showsImportButton() && !model_.busy()) {
        auto* run = new SoftButton(model_.importButtonText(), true);
        run->setObjectName(QStringLiteral("importButton"));
        Sheet::setRole(run, Sheet::Role::main);
        connect(run, &QAbstractButton::clicked, &model_, &ImportSheetModel::runImport);
        buttons->addWidget(run);
    }

    outer->insertWidget(0, header_);
    outer->addWidget(bottom_);
    header_->show();
    bottom_->show();
    updateGeometry();
    fitWindow();
    // The same place in the preview after a column or an order is chosen.
    QTimer::singleShot(0, this, [this, scrolled] { scroll_->verticalScrollBar()->setValue(scrolled); });
}

void ImportView::fitWindow() {
    // Drawn alone (the page renderer), the sheet takes its height itself; in a
    // sheet's dialog, the dialog follows it (Sheet::prepare).
    if (window() == this)
        resize(sizeHint());
}

void ImportView::askUndo(const ImportBatch& batch) {
    model_.requestUndo(batch);
    // Return and Escape keep the import: only a deliberate click removes it. Each
    // button says what it does ("Annuler" would read as both "cancel" and "undo").
    QMessageBox* box = Sheet::confirm(
        this, ImportSheetModel::undoTitle(),
        tr("Les entrées de cet import disparaissent. Les clients et projets créés sont conservés."),
        model_.undoButtonText(), [this] { model_.confirmUndo(); }, [this] { model_.cancelUndo(); },
        ImportSheetModel::keepButtonText());
    for (QAbstractButton* button : box->buttons())
        button->setObjectName(box->buttonRole(button) == QMessageBox::RejectRole ? QStringLiteral("keepImport")
                                                                               : QStringLiteral("removeImport"));
    undoDialog_ = box;
}
