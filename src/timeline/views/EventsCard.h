#pragma once
#include "focus/CalendarSource.h"

#include <QHash>
#include <QWidget>

class MenuFace;
class QVBoxLayout;
struct ShellServices;

// The day's calendar events, each countable as time of a project once it is over.
class EventsCard final : public QWidget {
    Q_OBJECT
public:
    explicit EventsCard(const ShellServices& services, QWidget* parent = nullptr);

    // A new list rebuilds the rows; the same list only updates whether each can be counted.
    void setEvents(const QList<CalendarSource::Event>& events);
    const QList<CalendarSource::Event>& events() const { return events_; }
    // The "Compter pour…" menu of the row of that index.
    MenuFace* countMenu(int row) const;

private:
    void update();

    const ShellServices& services_;
    QList<CalendarSource::Event> events_;
    QVBoxLayout* rows_;
    QList<MenuFace*> menus_;
};
