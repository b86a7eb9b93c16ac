#include "timeline/views/NoteSheet.h"

#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "timeline/DaySections.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

NoteSheet::NoteSheet(Catalog& catalog, const Block& block, QWidget* parent)
    : DaySheet(parent), catalog_(catalog), block_(block) {
    setFixedWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(new KitLabel(tr("Note"), 20, QFont::Bold));
    column->addWidget(new KitLabel(NoteForm::description(block), 12.5, QFont::Normal, KitLabel::Tone::secondary));
    field_ = new QLineEdit(NoteForm::initialText(block));
    field_->setPlaceholderText(tr("ex. Intégration de la page d'accueil"));
    // Return in the field reaches keyPressEvent below (a line edit passes it on):
    // one path, one save.
    column->addWidget(field_);
    column->addWidget(new KitLabel(tr("Elle apparaît comme description dans les rapports CSV et le relevé PDF."), 12,
                                   QFont::Normal, KitLabel::Tone::secondary));
    error_ = new KitLabel({}, 12, QFont::Medium);
    error_->setColor(Palette::vospel.strong);
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    if (NoteForm::hasNote(block)) {
        remove_ = new SoftButton(tr("Supprimer la note"));
        Sheet::setRole(remove_, Sheet::Role::destructive);
        connect(remove_, &QAbstractButton::clicked, this, &NoteSheet::removeNote);
        buttons->addWidget(remove_);
    }
    buttons->addStretch(1);
    cancel_ = new SoftButton(tr("Annuler"));
    Sheet::setRole(cancel_, Sheet::Role::cancel);
    connect(cancel_, &QAbstractButton::clicked, this, &DaySheet::close);
    buttons->addWidget(cancel_);
    save_ = new SoftButton(tr("Enregistrer"), true);
    Sheet::setRole(save_, Sheet::Role::main);
    connect(save_, &QAbstractButton::clicked, this, &NoteSheet::save);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    field_->setFocus();
}

void NoteSheet::save() { write(field_->text()); }

void NoteSheet::removeNote() { write(std::nullopt); }

void NoteSheet::write(const std::optional<QString>& note) {
    if (const std::optional<QString> error = NoteForm::save(catalog_, block_, note)) {
        error_->setText(tr("La note n'a pas pu être enregistrée : %1").arg(*error));
        error_->show();
        return;
    }
    close();
}

void NoteSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    DaySheet::keyPressEvent(event);
}
