#include "app/ui/MenuCapsule.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/MenuText.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace {

constexpr double symbolSide = MenuCapsule::fontSize * 1.2;
constexpr double chevronSide = 9;
constexpr double gap = 6;

QFont capsuleFont() { return Fonts::ui(MenuCapsule::fontSize, QFont::Medium); }

}

MenuCapsule::MenuCapsule(const QString& label, const QString& symbol, QMenu* menu, QWidget* parent)
    : QAbstractButton(parent), menu_(menu), symbol_(symbol) {
    menu_->setParent(this, menu_->windowFlags());
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &MenuCapsule::open);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

MenuCapsule::MenuCapsule(QList<Option> options, const QVariant& value, QWidget* parent)
    : QAbstractButton(parent), menu_(new QMenu(this)), picker_(true), options_(std::move(options)), value_(value) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    rebuildMenu();
    setAccessibleName(shownText());
    connect(this, &QAbstractButton::clicked, this, &MenuCapsule::open);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void MenuCapsule::rebuildMenu() {
    menu_->clear();
    auto* group = new QActionGroup(menu_);
    for (const Option& option : options_) {
        QAction* action = menu_->addAction(MenuText::literal(option.label));
        action->setCheckable(true);
        action->setChecked(option.value == value_);
        action->setData(option.value);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, value = option.value] {
            setValue(value);
            Q_EMIT activated(value);
        });
    }
}

void MenuCapsule::setValue(const QVariant& value) {
    if (value == value_)
        return;
    value_ = value;
    for (QAction* action : menu_->actions())
        action->setChecked(action->data() == value_);
    setAccessibleName(shownText());
    updateGeometry();
    update();
}

void MenuCapsule::setOptions(QList<Option> options, const QVariant& value) {
    const auto same = [&] {
        if (options.size() != options_.size())
            return false;
        for (qsizetype i = 0; i < options.size(); ++i)
            if (options[i].value != options_[i].value || options[i].label != options_[i].label)
                return false;
        return true;
    };
    if (!same()) {
        options_ = std::move(options);
        value_ = value;
        rebuildMenu();
        setAccessibleName(shownText());
        updateGeometry();
        update();
        return;
    }
    setValue(value);
}

QString MenuCapsule::shownText() const {
    if (!picker_)
        return text();
    for (const Option& option : options_)
        if (option.value == value_)
            return option.label;
    return QString();
}

void MenuCapsule::open() {
    if (menu_->isEmpty())
        return;
    menu_->popup(mapToGlobal(QPoint(0, height() + 4)));
}

QSize MenuCapsule::sizeHint() const {
    const QFontMetricsF m(capsuleFont());
    double width = 2 * paddingX + m.horizontalAdvance(shownText()) + gap + chevronSide;
    if (!symbol_.isEmpty())
        width += symbolSide + gap;
    return QSize(int(std::ceil(width)), int(std::ceil(m.height() + 2 * paddingY)));
}

QSize MenuCapsule::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return QSize(std::min(hint.width(), int(2 * paddingX + chevronSide + gap + 24)), hint.height());
}

void MenuCapsule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    else if (isDown())
        p.setOpacity(0.7);
    const QRectF box(rect());
    p.fillPath(Shapes::continuousRect(box, radius), Theme::subtle.color());
    const QColor ink = Theme::primaryText();
    double left = box.left() + paddingX;
    const double right = box.right() - paddingX;
    if (!symbol_.isEmpty()) {
        Symbols::paint(p, QRectF(left, box.center().y() - symbolSide / 2, symbolSide, symbolSide), symbol_, ink,
                       fontSize * 0.85);
        left += symbolSide + gap;
    }
    Symbols::paint(p, QRectF(right - chevronSide, box.center().y() - chevronSide / 2, chevronSide, chevronSide),
                   QStringLiteral("chevron.down"), Theme::secondaryText(), chevronSide);
    const QFont font = capsuleFont();
    p.setFont(font);
    p.setPen(ink);
    const QRectF textBox(left, box.top(), std::max(0.0, right - chevronSide - gap - left), box.height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(shownText(), Qt::ElideRight, textBox.width()));
    if (hasFocus())
        Shapes::paintFocusRing(p, box, radius);
}
