#pragma once
#include "focus/Holidays.h"
#include "platform/CalendarStore.h"

#include <QMetaObject>
#include <QRecursiveMutex>
#include <map>
#include <optional>

// Public holidays read from a subscribed holiday calendar of the system's
// calendar store, for users who follow the system's own holiday calendar. It
// answers nothing (and the built-in rules apply) whenever access is missing or
// no calendar fits the chosen country. Caches are guarded by a recursive lock
// because the store's change signal may arrive on any thread.
class SystemHolidayCalendar {
public:
    // `store` is the calendar store to read; nullptr takes the program's shared
    // store at first need. Not owned.
    explicit SystemHolidayCalendar(CalendarStore* store = nullptr);
    ~SystemHolidayCalendar();
    SystemHolidayCalendar(const SystemHolidayCalendar&) = delete;
    SystemHolidayCalendar& operator=(const SystemHolidayCalendar&) = delete;

    static SystemHolidayCalendar& shared();
    // Replaces the shared reader; nullptr restores the program's own. Not owned.
    static void setShared(SystemHolidayCalendar* calendar);

    // The holidays of calendar year `year` from the calendar in use, or none.
    std::optional<HolidayList> holidays(int year);
    // The title of the calendar actually in use for the chosen country this year.
    std::optional<QString> activeTitle();
    // The title of the calendar detected for the chosen country, in use or not.
    std::optional<QString> detectedTitle();
    // Forgets the detected calendar, the access reading and every cached year.
    void invalidate();

    // Words of a holiday calendar's title, and observances that are no day off;
    // both folded.
    static const QStringList& titleWords();
    static const QStringList& observances();
    // Lower case without diacritics: "Jours Fériés" gives "jours feries".
    static QString fold(const QString& text);
    // What the word tables are looked for in: the calendar's folded title
    // between blanks, then the words of its subscription's address.
    static QString recognitionText(const CalendarStore::Calendar& calendar);

private:
    struct Found {
        QString id;
        QString title;
    };
    struct Detected {
        HolidayCountry country;
        std::optional<Found> calendar;
    };
    struct AccessReading {
        bool ok;
        double at;
    };

    bool gated() const;
    std::optional<Found> calendarLocked();
    std::optional<Found> findCalendar(HolidayCountry country);
    HolidayList fetchLocked(int year, const QString& calendarID);
    CalendarStore& store() const;
    CalendarStore& eventStore();

    QRecursiveMutex lock_;
    CalendarStore* injected_;
    bool observing_ = false;
    QMetaObject::Connection observer_;
    std::optional<Detected> detected_;
    std::optional<AccessReading> authorizedAt_;
    std::map<int, HolidayList> years_;
};
