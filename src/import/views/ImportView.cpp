#include "import/views/ImportView.h"

#include "app/ui/Card.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "app/ui/LabelledSwitch.h"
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
#include <QVBoxLayout>

namespace {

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
    layout->addWidget(icon);
    auto* label = new KitLabel(text, size, weight);
    label->setColor(color);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

// Seven cells side by side, the last one taking what remains.
QWidget* tableRow(const QStringList& cells, bool head) {
    static const int widths[] = {82, 50, 50, 64, 120, 130};
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(8);
    for (int i = 0; i < cells.size(); ++i) {
        auto* cell = new KitLabel(cells[i], head ? 11 : 12, head ? QFont::DemiBold : QFont::Normal,
                                  head ? KitLabel::Tone::secondary : KitLabel::Tone::primary);
        cell->setTextFormat(Qt::PlainText);
        if (i < 6)
            cell->setFixedWidth(widths[i]);
        else
            cell->setMinimumWidth(0);
        layout->addWidget(cell, i < 6 ? 0 : 1);
    }
    return row;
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
    setFixedWidth(760);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&model_, &ImportSheetModel::changed, this, &ImportView::rebuild);
    rebuild();
}

ImportView::ImportView(Workspace& workspace, ImportPreview preview, const QString& fileName, QWidget* parent)
    : QWidget(parent), model_(workspace, std::move(preview), fileName), chooser_(openPanel()) {
    setFixedWidth(760);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&model_, &ImportSheetModel::changed, this, &ImportView::rebuild);
    rebuild();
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
        if (model_.showsImportButton())
            model_.runImport();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* ImportView::previewTable() {
    auto* card = new Card(0, false);
    auto* layout = card->contentLayout();
    layout->setSpacing(0);
    layout->addWidget(tableRow(ImportSheetModel::headings(), true));
    layout->addWidget(divider());
    const auto entries = model_.shownEntries();
    if (entries.empty()) {
        auto* empty = new KitLabel(tr("Aucune ligne lisible : vérifiez les colonnes."), 12.5, QFont::Normal,
                                   KitLabel::Tone::secondary);
        empty->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(empty);
    }
    for (const ImportEntry& e : entries)
        layout->addWidget(tableRow(ImportSheetModel::cells(e), false));
    return card;
}

void ImportView::rebuild() {
    if (content_) {
        layout()->removeWidget(content_);
        // Out of the tree now, deleted once the click that may have led here has returned.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    // Header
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
    column->addLayout(header);

    if (model_.error())
        column->addWidget(symbolLine(QStringLiteral("exclamationmark.triangle"), *model_.error(), 12.5, QFont::Normal,
                                     Palette::vospel.strong));

    if (const auto& preview = model_.preview()) {
        auto* summary = new QHBoxLayout;
        summary->setSpacing(10);
        summary->addWidget(new Pill(model_.pillText(), Palette::lavender));
        auto* file = new KitLabel(model_.fileName(), 12.5, QFont::Medium);
        file->setTextFormat(Qt::PlainText);
        summary->addWidget(file);
        summary->addStretch(1);
        summary->addWidget(new KitLabel(model_.countText(), 12.5, QFont::DemiBold));
        column->addLayout(summary);
        if (model_.showsMappingEditor())
            column->addWidget(new MappingEditor(model_));
        column->addWidget(previewTable());
        if (!preview->warnings.isEmpty()) {
            auto* warnings = new QVBoxLayout;
            warnings->setSpacing(3);
            warnings->addWidget(new KitLabel(model_.warningsTitle(), 12, QFont::DemiBold));
            for (const QString& w : model_.shownWarnings()) {
                auto* line = new KitLabel(w, 11.5, QFont::Normal, KitLabel::Tone::secondary);
                line->setTextFormat(Qt::PlainText);
                warnings->addWidget(line);
            }
            column->addLayout(warnings);
        }
        auto* skip = new LabelledSwitch(tr("Ignorer les entrées qui chevauchent du temps déjà suivi par Orvalie"));
        skip->setObjectName(QStringLiteral("skipOverlaps"));
        skip->setChecked(model_.skipOverlaps());
        connect(skip, &QAbstractButton::toggled, &model_, &ImportSheetModel::setSkipOverlaps);
        column->addWidget(skip);
    }

    if (model_.result())
        column->addWidget(symbolLine(QStringLiteral("checkmark.circle.fill"), model_.resultText(), 13, QFont::Medium,
                                     Palette::green.strong));

    if (!model_.batches().empty()) {
        column->addWidget(divider());
        column->addWidget(new KitLabel(tr("Imports précédents"), 13, QFont::DemiBold));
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
            connect(undo, &QAbstractButton::clicked, this, [this, batch] { askUndo(batch); });
            row->addWidget(undo);
            column->addLayout(row);
        }
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new SoftButton(tr("Fermer"));
    connect(close, &QAbstractButton::clicked, this, &ImportView::closeRequested);
    bottom->addWidget(close);
    if (model_.showsImportButton()) {
        auto* run = new SoftButton(model_.importButtonText(), true);
        run->setObjectName(QStringLiteral("importButton"));
        connect(run, &QAbstractButton::clicked, &model_, &ImportSheetModel::runImport);
        bottom->addWidget(run);
    }
    column->addLayout(bottom);
    content_->show();
    updateGeometry();
    adjustSize();
}

void ImportView::askUndo(const ImportBatch& batch) {
    model_.requestUndo(batch);
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Annuler cet import ?"),
                                tr("Annuler cet import ?"), QMessageBox::Cancel, this);
    box->setInformativeText(tr("Les entrées de cet import disparaissent. Les clients et projets créés sont conservés."));
    QPushButton* remove = box->addButton(model_.undoButtonText(), QMessageBox::DestructiveRole);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove)
            model_.confirmUndo();
        else
            model_.cancelUndo();
    });
    undoDialog_ = box;
    box->open();
}
