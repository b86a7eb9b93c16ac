#include "app/ui/Chip.h"

#include "app/ui/AccentCapsule.h"
#include "app/ui/Appearance.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

namespace {
constexpr double fontSize = 12, paddingX = 10, paddingY = 4.5, gap = 5, removeSize = 8.5;
}

Chip::Chip(const QString& text, const Accent& accent, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), text_(text), accent_(accent) {
    // Narrower than its text only when its row is: the text then ends in "…".
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (onRemove) {
        remove_ = new SymbolButton(QStringLiteral("xmark"), removeSize, [this] { return accent_.strong.color(); }, this);
        remove_->setToolTip(QCoreApplication::translate("Chip", "Retirer"));
        remove_->setAccessibleName(remove_->toolTip());
        connect(remove_, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    }
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

QSize Chip::sizeHint() const { return sizeFor(text_); }

QSize Chip::sizeFor(const QString& text) const {
    QSizeF s = AccentCapsule::size(text, fontSize, paddingX, paddingY);
    if (remove_) {
        s.rwidth() += gap + remove_->sizeHint().width();
        s.rheight() = std::max(s.height(), remove_->sizeHint().height() + 2 * paddingY);
    }
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

QSize Chip::minimumSizeHint() const {
    const QSize whole = sizeHint();
    return {std::min(whole.width(), sizeFor(QStringLiteral("W\u2026")).width()), whole.height()};
}

void Chip::resizeEvent(QResizeEvent*) {
    if (remove_) {
        const QSize s = remove_->sizeHint();
        remove_->setGeometry(int(std::lround(width() - paddingX - s.width())), (height() - s.height()) / 2,
                             s.width(), s.height());
    }
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    const QRectF r(rect());
    const double right = remove_ ? remove_->geometry().left() - gap : r.right() - paddingX;
    AccentCapsule::paint(p, r, QRectF(paddingX, 0, right - paddingX, r.height()), text_, accent_, fontSize, false);
}
