#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The system's calendar store: whether the program may read it, its calendars
// and their events, and a signal when any of them change. A store that reads
// the system's calendars off the main thread answers from what it has read so
// far (nothing at first) and emits changed() once it has read more.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    // Only fullAccess lets the program read events.
    enum class Access { notDetermined, restricted, denied, writeOnly, fullAccess };

    struct Calendar {
        QString id;
        QString title;
        bool isBirthdays = false;          // generated from the contacts' birthdays
        bool allowsModifications = false;  // false for subscribed calendars
        QString address;                   // the subscription's address, when it has one
        bool operator==(const Calendar&) const = default;
    };

    struct Event {
        QString id;  // empty when the store gives none
        std::optional<QString> title;
        bool allDay = false;
        double start = 0;  // seconds since 1970
        double end = 0;
        QString calendarID;
        QString calendarTitle;
        bool operator==(const Event&) const = default;
    };

    using QObject::QObject;

    virtual Access access() const = 0;
    // Why access is refused, in a sentence for the user; empty when granted.
    virtual QString unavailableReason() const { return {}; }
    // Asks the user for full access to events. `done` runs later on the thread of
    // the caller's event loop with the answer; a failure counts as refused.
    virtual void requestAccess(std::function<void(bool granted)> done) = 0;
    // In the store's order.
    virtual QList<Calendar> calendars() const = 0;
    virtual std::optional<Calendar> calendar(const QString& id) const = 0;
    // The events overlapping [from, to), in the store's order, from the given
    // calendars or, when none are given, from every calendar.
    virtual QList<Event> events(double from, double to,
                                const std::optional<QStringList>& calendarIDs = std::nullopt) const = 0;

    // The store of the running program (the system's unless replaced).
    static CalendarStore& shared();
    // Replaces the shared store; nullptr restores the system's. Not owned.
    static void setShared(CalendarStore* store);

Q_SIGNALS:
    // Calendars or events changed; may be emitted on any thread.
    void changed();
};
