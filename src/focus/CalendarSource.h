#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CalendarStore;

// The user's calendar events of one day, for the timeline, and whether the
// program may read them. Lives on the main thread.
class CalendarSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool authorized READ authorized NOTIFY authorizedChanged)
public:
    struct Event {
        QString id;
        QString title;
        double start = 0;  // seconds since 1970, clipped to the day asked for
        double end = 0;
        QString calendar;  // the title of the event's calendar
        bool operator==(const Event&) const = default;
    };

    // `store` is the calendar store to read; nullptr takes the program's shared
    // store. Not owned.
    explicit CalendarSource(CalendarStore* store = nullptr, QObject* parent = nullptr);

    // Whether full access to events is granted; read at creation, after each
    // request, and when the store's own access changes (the desktop's calendar
    // service lost or back), not when the system's settings change meanwhile.
    bool authorized() const { return authorized_; }

    // Asks for full access to events. Once answered, the system holiday calendar
    // searches again and `done`, when given, receives the answer.
    void requestAccess(std::function<void(bool granted)> done = {});

    // The timed events overlapping the local day of `day`, clipped to it, in
    // order of start; none unless the preference `showCalendarEvents` is on and
    // access is granted.
    QList<Event> events(double day) const;

    // The titles of the calendars events are read from (birthdays left out), in
    // the store's order; none without access.
    QStringList calendarTitles() const;
    // Why access is refused, for the settings; empty when granted.
    QString unavailableReason() const;

Q_SIGNALS:
    void authorizedChanged();
    // The store's calendars or events changed (or more of them were read):
    // what events() answers may differ. Always on this object's thread.
    void storeChanged();

private:
    void followStore();

    CalendarStore& store_;
    bool authorized_ = false;
    bool storeGranted_ = false;  // the store's access when last read
};
