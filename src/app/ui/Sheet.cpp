#include "app/ui/Sheet.h"

#include "app/ui/WindowFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace Sheet {

namespace {

const char* const roleProperty = "sheetRole";

std::optional<Role> roleOf(const QWidget* w) {
    const QVariant v = w->property(roleProperty);
    if (!v.isValid())
        return std::nullopt;
    return static_cast<Role>(v.toInt());
}

bool tabStop(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

void collect(QLayout* layout, QList<QWidget*>& out);

// A container stands for the controls of its layout, in their order; a control
// (a widget that takes the keyboard and lays out no controls of its own) for itself.
void collectWidget(QWidget* w, QList<QWidget*>& out) {
    QList<QWidget*> inner;
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (scroll->widget())
            collectWidget(scroll->widget(), inner);
    } else if (w->layout()) {
        collect(w->layout(), inner);
    }
    if (!inner.isEmpty())
        out << inner;
    else if (tabStop(w))
        out << w;
}

void collect(QLayout* layout, QList<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            collectWidget(w, out);
        else if (QLayout* inner = item->layout())
            collect(inner, out);
    }
}

// The sheet's controls in the order of its layout.
QList<QWidget*> controls(QWidget* sheet) {
    QList<QWidget*> out;
    if (sheet->layout())
        collect(sheet->layout(), out);
    return out;
}

bool takesText(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

QAbstractButton* buttonWith(QWidget* sheet, Role role) {
    for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
        if (hasRole(b, role) && b->isVisibleTo(sheet) && b->isEnabled())
            return b;
    return nullptr;
}

class Rules final : public QObject {
public:
    explicit Rules(QDialog* sheet) : QObject(sheet), sheet_(sheet) {
        sheet->installEventFilter(this);
        watch_.setInterval(watchStepMs);
        connect(&watch_, &QTimer::timeout, this, [this] {
            if (!sheet_->isVisible() || watched_.elapsed() > watchForMs)
                watch_.stop();
            else
                keepOnScreen();
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != sheet_)
            return false;
        switch (e->type()) {
        case QEvent::LayoutRequest:
            if (sheet_->isVisible())
                fit();
            break;
        case QEvent::Show:
            orderTabs();
            fit();
            if (QWidget* first = firstFocus(sheet_))
                first->setFocus(Qt::OtherFocusReason);
            break;
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(e));
        default:
            break;
        }
        return false;
    }

private:
    void fit() {
        if (!sheet_->layout())
            return;
        sheet_->layout()->activate();
        if (!width_)
            width_ = fittedSize(sheet_).width();
        QSize size = fittedSize(sheet_);
        size.setWidth(*width_);
        if (size != sheet_->size() || sheet_->minimumSize() != size || sheet_->maximumSize() != size)
            sheet_->setFixedSize(size);
        watchFrame();
    }

    // The window manager frames and places the sheet in its own time: until it
    // has, the frame Qt reports is missing or wrong, and no event tells when it
    // settles. For a while after each show or change of size the sheet checks again.
    void watchFrame() {
        keepOnScreen();
        watched_.start();
        if (!watch_.isActive())
            watch_.start();
    }

    // A sheet whose frame leaves the work area (grown past its bottom, or opened
    // over a window near an edge) moves inside, so its title bar and buttons stay in sight.
    void keepOnScreen() {
        const QScreen* screen = sheet_->screen();
        if (!screen || !WindowFit::framed(sheet_))
            return;
        const QMargins frame = WindowFit::frameOf(sheet_);
        const QRect own = sheet_->geometry();
        const QPoint place = WindowFit::inside(own, own.size(), screen->availableGeometry(), frame).content.topLeft();
        if (place != own.topLeft())
            sheet_->move(place - QPoint(frame.left(), frame.top()));
    }

    void orderTabs() {
        const QList<QWidget*> order = controls(sheet_);
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }

    bool key(QKeyEvent* e) {
        if (e->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (QAbstractButton* main = buttonWith(sheet_, Role::main))
                main->click();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            if (QAbstractButton* cancel = buttonWith(sheet_, Role::cancel))
                cancel->click();
            else
                sheet_->reject();
            return true;
        }
        return false;
    }

    static constexpr int watchStepMs = 100;
    static constexpr qint64 watchForMs = 5000;
    QDialog* sheet_;
    std::optional<int> width_;
    QTimer watch_;
    QElapsedTimer watched_;
};

}

void setRole(QAbstractButton* button, Role role) { button->setProperty(roleProperty, int(role)); }

bool hasRole(const QAbstractButton* button, Role role) { return roleOf(button) == role; }

void prepare(QDialog* sheet) {
    if (sheet->property("sheetRules").toBool())
        return;
    sheet->setProperty("sheetRules", true);
    new Rules(sheet);
}

QSize fittedSize(QDialog* sheet) {
    QLayout* layout = sheet->layout();
    if (!layout)
        return sheet->size();
    const QSize minimum = layout->totalMinimumSize();
    const QSize maximum = layout->totalMaximumSize();
    // A width the sheet or its content fixed holds; otherwise the content's own.
    int width = layout->totalSizeHint().width();
    width = std::clamp(width, std::max(minimum.width(), sheet->minimumWidth()),
                       std::max(std::max(minimum.width(), sheet->minimumWidth()),
                                std::min(maximum.width(), sheet->maximumWidth())));
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    height = std::max(height, minimum.height());
    if (const QScreen* screen = sheet->screen()) {
        const QMargins frame = WindowFit::frameOf(sheet);
        height = std::min(height, screen->availableGeometry().height() - frame.top() - frame.bottom());
    }
    return {width, height};
}

QWidget* firstFocus(QWidget* sheet) {
    QList<QWidget*> shown;
    for (QWidget* w : controls(sheet))
        if (w->isVisibleTo(sheet) && w->isEnabled())
            shown << w;
    for (QWidget* w : shown)
        if (takesText(w))
            return w;
    for (QWidget* w : shown) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || !roleOf(button))
            return w;
    }
    for (Role role : {Role::main, Role::cancel})
        for (QWidget* w : shown)
            if (roleOf(w) == role)
                return w;
    return nullptr;
}

QMessageBox* confirm(QWidget* parent, const QString& question, const QString& detail, const QString& action,
                     std::function<void()> confirmed, std::function<void()> cancelled, const QString& keepText) {
    auto* box = new QMessageBox(QMessageBox::Warning, question, question, QMessageBox::NoButton, parent);
    box->setInformativeText(detail);
    QPushButton* go = box->addButton(action, QMessageBox::DestructiveRole);
    // Qt's own "Cancel", in the program's language ("Annuler" in French).
    QPushButton* keep = keepText.isEmpty() ? box->addButton(QMessageBox::Cancel)
                                           : box->addButton(keepText, QMessageBox::RejectRole);
    setRole(go, Role::destructive);
    setRole(keep, Role::cancel);
    // Focus on the destructive button must not make it the default either.
    go->setAutoDefault(false);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, go, confirmed = std::move(confirmed), cancelled = std::move(cancelled)] {
                         if (box->clickedButton() == go) {
                             if (confirmed)
                                 confirmed();
                         } else if (cancelled) {
                             cancelled();
                         }
                     });
    box->open();
    return box;
}

}
