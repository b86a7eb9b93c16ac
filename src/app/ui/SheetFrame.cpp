#include "app/ui/SheetFrame.h"

#include "app/ui/Appearance.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "app/ui/WindowFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The form, as tall as its rows for its width while the screen has room for the
// whole sheet; beyond that (a rule with many conditions on a small screen) it
// scrolls inside the sheet, which keeps its title and buttons on screen.
class FormArea final : public QScrollArea {
public:
    explicit FormArea(QWidget* form) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        form->setAutoFillBackground(false);
        setWidget(form);
        form->installEventFilter(this);
    }
    // The room the rest of the sheet takes.
    int chrome = 0;

    QSize sizeHint() const override {
        const int width = this->width() > 0 ? this->width() : widget()->sizeHint().width();
        int height = widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : widget()->sizeHint().height();
        if (const QScreen* screen = this->screen()) {
            // What the work area holds once the sheet's window has its frame.
            const QMargins frame = WindowFit::frameOf(window());
            const int room = screen->availableGeometry().height() - frame.top() - frame.bottom() - chrome;
            height = std::min(height, std::max(120, room));
        }
        return {widget()->sizeHint().width(), height};
    }
    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), sizeHint().height()}; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A row that appears or goes changes the form's height: the sheet follows.
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        // The height for a new width.
        if (e->oldSize().width() != e->size().width())
            updateGeometry();
    }
};

}

SheetFrame::SheetFrame(const QString& title, bool canSave, std::function<void()> onSave,
                       std::function<void()> onDelete, const QString& deleteHint, QWidget* parent)
    : QWidget(parent), onSave_(std::move(onSave)), onDelete_(std::move(onDelete)), deleteHint_(deleteHint) {
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(18);
    auto* heading = new KitLabel(title, 20, QFont::Bold);
    column->addWidget(heading);
    auto* formHost = new QWidget;
    form_ = new QVBoxLayout(formHost);
    form_->setContentsMargins(0, 0, 0, 0);
    form_->setSpacing(14);
    auto* area = new FormArea(formHost);
    column->addWidget(area);

    auto* buttons = new QHBoxLayout;
    if (onDelete_) {
        delete_ = new SoftButton(QCoreApplication::translate("SheetFrame", "Supprimer"));
        Sheet::setRole(delete_, Sheet::Role::destructive);
        connect(delete_, &QAbstractButton::clicked, this, &SheetFrame::confirmDelete);
        buttons->addWidget(delete_);
    }
    buttons->addStretch(1);
    cancel_ = new SoftButton(QCoreApplication::translate("SheetFrame", "Annuler"));
    save_ = new SoftButton(QCoreApplication::translate("SheetFrame", "Enregistrer"), true);
    Sheet::setRole(cancel_, Sheet::Role::cancel);
    Sheet::setRole(save_, Sheet::Role::main);
    save_->setEnabled(canSave);
    connect(cancel_, &QAbstractButton::clicked, this, &SheetFrame::dismiss);
    connect(save_, &QAbstractButton::clicked, this, &SheetFrame::trySave);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    // Margins, title, buttons and their spacing.
    area->chrome = 2 * 26 + 2 * 18 + heading->sizeHint().height() + save_->sizeHint().height();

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
    QPointer<SheetFrame> self(this);
    // Return and Escape answer "Annuler": only a deliberate click deletes.
    confirmation_ = Sheet::confirm(this, QCoreApplication::translate("SheetFrame", "Supprimer ?"), deleteHint_,
                                   QCoreApplication::translate("SheetFrame", "Supprimer"), [self] {
        if (self && self->onDelete_)
            self->onDelete_();
    });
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
