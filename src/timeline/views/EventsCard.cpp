#include "timeline/views/EventsCard.h"

#include "app/MenuWidgets.h"
#include "app/ShellServices.h"
#include "app/ui/Card.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Symbols.h"
#include "capture/ActivityTracker.h"
#include "platform/Clock.h"
#include "storage/ProjectStore.h"
#include "timeline/DaySections.h"
#include "timeline/views/DayWidgets.h"
#include "app/ui/MenuText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

EventsCard::EventsCard(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(0, false);
    outer->addWidget(card);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->addWidget(new KitLabel(tr("Rendez-vous du calendrier"), 15, QFont::DemiBold));
    header->addStretch(1);
    auto* where = new KitLabel(tr("Lus sur cet ordinateur, jamais envoyés"), 11.5, QFont::Normal,
                               KitLabel::Tone::secondary);
    header->addWidget(where);
    card->contentLayout()->addLayout(header);
    card->contentLayout()->addWidget(new MenuDivider);
    auto* box = new QWidget;
    rows_ = new QVBoxLayout(box);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    card->contentLayout()->addWidget(box);
}

MenuFace* EventsCard::countMenu(int row) const { return row >= 0 && row < menus_.size() ? menus_[row] : nullptr; }

void EventsCard::setEvents(const QList<CalendarSource::Event>& events) {
    if (events == events_ && !menus_.isEmpty()) {
        update();
        return;
    }
    events_ = events;
    menus_.clear();
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CalendarSource::Event& event : events_) {
        auto* row = new QWidget;
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(20, 10, 20, 10);
        line->setSpacing(14);
        auto* time = new KitLabel({}, 12, QFont::Medium, KitLabel::Tone::secondary);
        time->setObjectName(QStringLiteral("time"));
        time->setFixedWidth(92);
        line->addWidget(time);
        line->addWidget(new PaintBox(QSize(16, 16), [](QPainter& p, const QRectF& r) {
            Symbols::paint(p, r, QStringLiteral("calendar"), Palette::lavender.strong.color(), 13);
        }));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KitLabel(event.title, 13.5, QFont::DemiBold));
        texts->addWidget(new KitLabel(event.calendar, 11.5, QFont::Normal, KitLabel::Tone::secondary));
        line->addLayout(texts);
        line->addStretch(1);
        auto* duration = new KitLabel({}, 13, QFont::DemiBold);
        duration->setObjectName(QStringLiteral("duration"));
        line->addWidget(duration);
        auto* menu = new MenuFace(tr("Compter pour…"));
        const CalendarSource::Event copy = event;
        menu->fill = [this, copy](QMenu* m) {
            if (!services_.projects)
                return;
            for (const EventRows::Choice& choice :
                 EventRows::choices(services_.projects->projects(), services_.projects->clients())) {
                const std::int64_t project = choice.project;
                connect(m->addAction(MenuText::literal(choice.text)), &QAction::triggered, this, [this, copy, project] {
                    if (services_.workspace)
                        EventRows::count(*services_.workspace, copy, project);
                });
            }
        };
        line->addWidget(menu);
        menus_.append(menu);
        column->addLayout(line);
        auto* divider = DayWidgets::divider(20);
        divider->setObjectName(QStringLiteral("divider"));
        column->addWidget(divider);
        rows_->addWidget(row);
    }
    update();
}

void EventsCard::update() {
    const std::optional<Activity> current = services_.tracker ? services_.tracker->current() : std::nullopt;
    const double reference = EventRows::reference(current, Clock::shared().now());
    const bool hasProjects = services_.projects && !services_.projects->projects().empty();
    for (int i = 0; i < events_.size() && i < rows_->count(); ++i) {
        const EventRows::Row r = EventRows::row(events_[i], events_, hasProjects, reference);
        QWidget* row = rows_->itemAt(i)->widget();
        row->findChild<KitLabel*>(QStringLiteral("time"))->setText(r.timeRange);
        row->findChild<KitLabel*>(QStringLiteral("duration"))->setText(r.duration);
        row->findChild<QWidget*>(QStringLiteral("divider"))->setVisible(r.divider);
        menus_[i]->setEnabled(r.countable);
        menus_[i]->setToolTip(r.tooltip.value_or(QString()));
    }
}
