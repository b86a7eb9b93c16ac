#pragma once
#include "platform/CalendarStore.h"

// A scripted calendar store that counts what it is asked.
class FakeCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    using CalendarStore::CalendarStore;

    Access access() const override {
        ++accessReads;
        return access_;
    }
    QString unavailableReason() const override {
        return access_ == Access::fullAccess ? QString() : reason;
    }
    // Answers at once with `answerToRequest` and sets the access accordingly.
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Calendar> calendars() const override {
        ++calendarListings;
        return calendars_;
    }
    std::optional<Calendar> calendar(const QString& id) const override;
    QList<Event> events(double from, double to,
                        const std::optional<QStringList>& calendarIDs = std::nullopt) const override;

    void setAccess(Access access) { access_ = access; }
    void addCalendar(const Calendar& calendar) { calendars_.append(calendar); }
    void removeCalendar(const QString& id);
    // The event's calendar title is filled from its calendar when left empty.
    void addEvent(Event event);
    void clearEvents() { events_.clear(); }
    void emitChanged() { Q_EMIT changed(); }

    bool answerToRequest = false;
    QString reason;  // why access is refused
    int accessRequests = 0;
    mutable int accessReads = 0;
    mutable int calendarListings = 0;
    mutable int eventQueries = 0;

private:
    Access access_ = Access::notDetermined;
    QList<Calendar> calendars_;
    QList<Event> events_;
};
