#include "timeline/views/DayWidgets.h"

#include "app/MenuWidgets.h"
#include "app/ui/Fonts.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace DayWidgets {

QWidget* divider(int indent, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(new MenuDivider);
    return box;
}

QDialog* present(QWidget* sheet, QWidget* window) { return SheetFrame::present(sheet, window); }

}

MenuFace::MenuFace(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &MenuFace::open);
}

void MenuFace::setTitle(const QString& title) {
    if (title == text())
        return;
    setText(title);
    updateGeometry();
}

void MenuFace::open() {
    if (!isEnabled())
        return;
    // Made at the first opening: a day's list has many faces and few opened.
    if (!menu_)
        menu_ = new QMenu(this);
    menu_->clear();
    if (fill)
        fill(menu_);
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QSize MenuFace::sizeHint() const {
    const QFontMetrics fm(Fonts::ui(13, QFont::Medium));
    return {fm.horizontalAdvance(text()) + 16, fm.height() + 8};
}

void MenuFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : Theme::disabledOpacity);
    p.setFont(Fonts::ui(13, QFont::Medium));
    p.setPen(Theme::primaryText());
    const QRectF textBox = QRectF(rect()).adjusted(0, 0, -14, 0);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
    Symbols::paint(p, QRectF(width() - 12, 0, 10, height()), QStringLiteral("chevron.down"), Theme::secondaryText(), 9);
    if (hasFocus()) {
        p.setPen(QPen(Theme::secondaryText(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

DaySheet::DaySheet(QWidget* parent) : QWidget(parent) {}

void DaySheet::close() {
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->reject();
    else
        QWidget::close();
}

void DaySheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}

PaintBox::PaintBox(QSize size, std::function<void(QPainter&, const QRectF&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
    if (size.width() > 0)
        setFixedWidth(size.width());
    if (size.height() > 0)
        setFixedHeight(size.height());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintBox::setPainter(std::function<void(QPainter&, const QRectF&)> paint) {
    paint_ = std::move(paint);
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (paint_)
        paint_(p, QRectF(rect()));
}
