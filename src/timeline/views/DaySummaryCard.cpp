#include "timeline/views/DaySummaryCard.h"

#include "app/MenuWidgets.h"
#include "app/ShellServices.h"
#include "app/ui/Card.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "classification/AIClassifier.h"
#include "platform/LanguageModel.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/views/DayWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A plain text field that grows from one to four lines.
class GrowingField final : public QPlainTextEdit {
public:
    GrowingField() {
        setFrameShape(QFrame::NoFrame);
        setFont(Fonts::ui(13));
        setTabChangesFocus(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; padding: 4px; }"));
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fit(); });
        fit();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter p(viewport());
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::subtle.color());
            p.drawRoundedRect(QRectF(viewport()->rect()), 8, 8);
        }
        QPlainTextEdit::paintEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        fit();
    }

private:
    void fit() {
        const int lines = std::clamp(int(document()->documentLayout()->documentSize().height()), 1, 4);
        const int height = fontMetrics().lineSpacing() * lines + 18;
        if (height != this->height())
            setFixedHeight(height);
    }
};

}

void DaySummaryCard::showSource() {
    const bool useAI = AIClassifier::availability().available;
    source_->setText(useAI ? tr("Écrit par le modèle local, sur cet ordinateur : rien n'est envoyé en ligne.")
                           : tr("Tiré des titres de fenêtres (aucune IA locale n'est disponible sur cet "
                                "ordinateur)."));
    header_->setSymbol(useAI ? QStringLiteral("sparkles") : QStringLiteral("text.alignleft"));
}

DaySummaryCard::DaySummaryCard(const ShellServices& services, double day, QWidget* parent)
    : QWidget(parent), services_(services), day_(day), model_(*services.catalog) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(0, false);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addWidget(card);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 16);
    header->setSpacing(12);
    header->addWidget(new IconBadge(QStringLiteral("text.quote"), Palette::lavender, 32));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new KitLabel(tr("Résumé du jour"), 15, QFont::DemiBold));
    auto* source = source_ = new KitLabel({}, 12, QFont::Normal, KitLabel::Tone::secondary);
    // Wraps in a narrow window; the card then takes the height of its lines.
    source->setWordWrap(true);
    QSizePolicy wrapping(QSizePolicy::Preferred, QSizePolicy::Minimum);
    wrapping.setHeightForWidth(true);
    source->setSizePolicy(wrapping);
    titles->addWidget(source);
    header->addLayout(titles, 1);
    header_ = new SoftButton({}, true);
    showSource();
    // The local model server may start or stop while the card shows.
    connect(&LanguageModel::shared(), &LanguageModel::changed, this, &DaySummaryCard::showSource);
    connect(header_, &QAbstractButton::clicked, &model_, &SummaryCardModel::propose);
    header->addWidget(header_);
    card->contentLayout()->addLayout(header);

    body_ = new QWidget;
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(new MenuDivider);
    auto* rowsBox = new QWidget;
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    body->addWidget(rowsBox);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 14);
    footer->addWidget(new KitLabel(tr("Les notes déjà écrites à la main sont conservées."), 12, QFont::Normal,
                                   KitLabel::Tone::secondary));
    footer->addStretch(1);
    copy_ = new SoftButton(tr("Copier"));
    connect(copy_, &QAbstractButton::clicked, this, &DaySummaryCard::copy);
    footer->addWidget(copy_);
    applyAll_ = new SoftButton(tr("Tout appliquer"), true);
    applyAll_->setSymbol(QStringLiteral("checkmark.circle"));
    connect(applyAll_, &QAbstractButton::clicked, &model_, &SummaryCardModel::applyAll);
    footer->addWidget(applyAll_);
    body->addLayout(footer);
    card->contentLayout()->addWidget(body_);

    connect(&model_, &SummaryCardModel::changed, this, &DaySummaryCard::update);
    update();
}

QPlainTextEdit* DaySummaryCard::textField(int row) const { return row < fields_.size() ? fields_[row] : nullptr; }

SoftButton* DaySummaryCard::applyButton(int row) const { return row < applies_.size() ? applies_[row] : nullptr; }

void DaySummaryCard::copy() { putOnClipboard(model_.copy()); }

void DaySummaryCard::putOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

void DaySummaryCard::rebuild() {
    shown_ = model_.proposal();
    fields_.clear();
    applies_.clear();
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ProjectSummary& s : model_.summaries()) {
        const QString id = s.id();
        auto* row = new QWidget;
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(20, 12, 20, 12);
        line->setSpacing(12);
        std::optional<Accent> accent;
        if (services_.projects && s.projectID)
            for (const Project& p : services_.projects->projects())
                if (p.id == *s.projectID) {
                    accent = Palette::named(p.color);
                    break;
                }
        const Accent dot = accent.value_or(Palette::yellow);
        line->addWidget(new PaintBox(QSize(9, 9), [dot](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(dot.strong.color());
            p.drawEllipse(r);
        }));
        auto* name = new QVBoxLayout;
        name->setSpacing(2);
        name->addWidget(new KitLabel(s.projectName, 13.5, QFont::DemiBold));
        name->addWidget(new KitLabel(Format::duration(s.seconds), 12, QFont::Normal, KitLabel::Tone::secondary));
        auto* nameBox = new QWidget;
        nameBox->setLayout(name);
        nameBox->setFixedWidth(150);
        line->addWidget(nameBox);
        auto* field = new GrowingField;
        field->setPlaceholderText(tr("Description"));
        field->setPlainText(s.text);
        connect(field, &QPlainTextEdit::textChanged, this,
                [this, field, id] { model_.edit(id, field->toPlainText()); });
        line->addWidget(field, 1);
        if (s.byAI) {
            auto* stars = new PaintBox(QSize(14, 14), [](QPainter& p, const QRectF& r) {
                Symbols::paint(p, r, QStringLiteral("sparkles"), Palette::lavender.strong.color(), 11);
            });
            stars->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            stars->setToolTip(tr("Proposé par le modèle local : relisez avant de facturer."));
            line->addWidget(stars);
        }
        auto* apply = new SoftButton({});
        connect(apply, &QAbstractButton::clicked, this, [this, id] { model_.apply(id); });
        line->addWidget(apply);
        column->addLayout(line);
        column->addWidget(DayWidgets::divider(20));
        rows_->addWidget(row);
        fields_.append(field);
        applies_.append(apply);
    }
}

void DaySummaryCard::update() {
    // Rows are made again only for a new proposal, so typing is never interrupted.
    if (shown_ != model_.proposal())
        rebuild();
    header_->setText(model_.headerTitle());
    header_->setProminent(model_.headerProminent());
    header_->setEnabled(!model_.working());
    header_->updateGeometry();
    body_->setVisible(!model_.summaries().empty());
    for (int i = 0; i < applies_.size() && i < int(model_.summaries().size()); ++i) {
        const ProjectSummary& s = model_.summaries()[i];
        const bool applied = model_.applied(s.id());
        applies_[i]->setText(applied ? tr("Appliqué") : tr("Utiliser comme note"));
        applies_[i]->setSymbol(applied ? QStringLiteral("checkmark") : QStringLiteral("text.bubble"));
        applies_[i]->setEnabled(!applied && SummaryCardModel::canApply(s.text));
        applies_[i]->updateGeometry();
    }
    copy_->setText(model_.copied() ? tr("Copié") : tr("Copier"));
    copy_->setSymbol(model_.copied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    copy_->updateGeometry();
    applyAll_->setEnabled(!model_.allApplied());
}
