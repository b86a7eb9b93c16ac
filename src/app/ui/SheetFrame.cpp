#include "app/ui/SheetFrame.h"

#include "app/ui/Appearance.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
QString text(const char* source) { return QCoreApplication::translate("SheetFrame", source); }
}

SheetFrame::SheetFrame(const QString& title, bool canSave, std::function<void()> onSave,
                       std::function<void()> onDelete, const QString& deleteHint, QWidget* parent)
    : QWidget(parent), onSave_(std::move(onSave)), onDelete_(std::move(onDelete)), deleteHint_(deleteHint) {
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(18);
    column->addWidget(new KitLabel(title, 20, QFont::Bold));
    form_ = new QVBoxLayout;
    form_->setSpacing(14);
    column->addLayout(form_);

    auto* buttons = new QHBoxLayout;
    if (onDelete_) {
        delete_ = new SoftButton(text("Supprimer"));
        Sheet::setRole(delete_, Sheet::Role::destructive);
        connect(delete_, &QAbstractButton::clicked, this, &SheetFrame::confirmDelete);
        buttons->addWidget(delete_);
    }
    buttons->addStretch(1);
    cancel_ = new SoftButton(text("Annuler"));
    save_ = new SoftButton(text("Enregistrer"), true);
    Sheet::setRole(cancel_, Sheet::Role::cancel);
    Sheet::setRole(save_, Sheet::Role::main);
    save_->setEnabled(canSave);
    connect(cancel_, &QAbstractButton::clicked, this, &SheetFrame::dismiss);
    connect(save_, &QAbstractButton::clicked, this, &SheetFrame::trySave);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

bool SheetFrame::canSave() const { return save_->isEnabled(); }

void SheetFrame::setCanSave(bool canSave) { save_->setEnabled(canSave); }

void SheetFrame::trySave() {
    if (canSave() && onSave_)
        onSave_();
}

void SheetFrame::setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }

void SheetFrame::dismiss() {
    if (dismiss_) {
        dismiss_();
    } else if (auto* dialog = qobject_cast<QDialog*>(window())) {
        dialog->reject();
    } else {
        window()->close();
    }
}

QDialog* SheetFrame::present(QWidget* window) { return present(this, window); }

QDialog* SheetFrame::present(QWidget* content, QWidget* window) {
    // Window-modal over its own window, centred on it; the rest of the program stays usable.
    auto* dialog = new QDialog(window, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    Sheet::prepare(dialog);
    dialog->resize(Sheet::fittedSize(dialog));
    if (window) {
        QRect frame = dialog->geometry();
        frame.moveCenter(window->frameGeometry().center());
        dialog->move(frame.topLeft());
    }
    dialog->open();
    return dialog;
}

void SheetFrame::confirmDelete() {
    if (confirmation_ || !onDelete_)
        return;
    confirmation_ = new QMessageBox(QMessageBox::Warning, text("Supprimer ?"), text("Supprimer ?"),
                                    QMessageBox::NoButton, this);
    confirmation_->setInformativeText(deleteHint_);
    QPushButton* confirm = confirmation_->addButton(text("Supprimer"), QMessageBox::DestructiveRole);
    // Return and Escape answer "Annuler": only a deliberate click deletes.
    QPushButton* keep = confirmation_->addButton(text("Annuler"), QMessageBox::RejectRole);
    confirm->setAutoDefault(false);
    confirmation_->setDefaultButton(keep);
    confirmation_->setEscapeButton(keep);
    confirmation_->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmation_, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton* clicked) {
        if (clicked == confirm && onDelete_)
            onDelete_();
    });
    confirmation_->open();
}

// Return and Escape that the form's controls leave unused reach the frame.
void SheetFrame::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        trySave();
        break;
    case Qt::Key_Escape:
        dismiss();
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}
