#include "timeline/views/DayNavigator.h"

#include "app/ui/SoftButton.h"
#include "platform/Clock.h"
#include "timeline/DayPage.h"

#include <QHBoxLayout>

DayNavigator::DayNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    back_ = new SoftButton({});
    back_->setSymbol(QStringLiteral("chevron.left"));
    today_ = new SoftButton(tr("Aujourd'hui"));
    forward_ = new SoftButton({});
    forward_->setSymbol(QStringLiteral("chevron.right"));
    for (SoftButton* b : {back_, today_, forward_})
        row->addWidget(b, 0, Qt::AlignVCenter);
    connect(back_, &QAbstractButton::clicked, this, [this] { Q_EMIT dayChosen(DayPage::shiftDay(day_, -1)); });
    connect(today_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT dayChosen(DayPage::startOfDay(Clock::shared().now())); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { Q_EMIT dayChosen(DayPage::shiftDay(day_, 1)); });
    update();
}

void DayNavigator::setDay(double day) {
    day_ = day;
    update();
}

void DayNavigator::update() {
    const bool today = DayPage::isToday(day_, Clock::shared().now());
    today_->setProminent(!today);
    today_->setEnabled(!today);
    forward_->setEnabled(!today);
}
