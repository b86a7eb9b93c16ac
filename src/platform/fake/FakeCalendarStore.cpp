#include "platform/fake/FakeCalendarStore.h"

void FakeCalendarStore::requestAccess(std::function<void(bool granted)> done) {
    ++accessRequests;
    access_ = answerToRequest ? Access::fullAccess : Access::denied;
    done(answerToRequest);
}

std::optional<CalendarStore::Calendar> FakeCalendarStore::calendar(const QString& id) const {
    for (const Calendar& c : calendars_)
        if (c.id == id)
            return c;
    return std::nullopt;
}

QList<CalendarStore::Event> FakeCalendarStore::events(double from, double to,
                                                      const std::optional<QStringList>& calendarIDs) const {
    ++eventQueries;
    QList<Event> out;
    for (const Event& e : events_) {
        if (calendarIDs && !calendarIDs->contains(e.calendarID))
            continue;
        if (!calendar(e.calendarID))
            continue;
        // Overlap; a zero-length event counts when it lies inside the range.
        if (e.start < to && (e.end > from || (e.end == e.start && e.start >= from)))
            out.append(e);
    }
    return out;
}

void FakeCalendarStore::removeCalendar(const QString& id) {
    calendars_.removeIf([&](const Calendar& c) { return c.id == id; });
}

void FakeCalendarStore::addEvent(Event event) {
    if (event.calendarTitle.isEmpty())
        if (const auto c = calendar(event.calendarID))
            event.calendarTitle = c->title;
    events_.append(std::move(event));
}
