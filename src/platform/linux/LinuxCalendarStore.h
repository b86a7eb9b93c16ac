#pragma once
#include "platform/CalendarStore.h"

#include <QMutex>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The desktop's calendars through Evolution Data Server, GNOME's calendar
// service: GNOME Calendar, Evolution and the shell's clock keep the user's
// local, CalDAV, Google and subscribed calendars there. Access is granted once
// the session bus's registry has answered, not determined until then, refused
// with the reason otherwise (KDE keeps its calendars in Akonadi). Every call
// into it runs on a thread of its own; its answers come back here as plain
// values, and changed() follows each answer that differs from what was shown.
// A lost session bus, a registry that will not start or a service that
// restarts never ends the program: the store says why it reads nothing, tries
// again and reads anew once it can. Nor does one that never answers hold up
// the store's end: the thread waiting on it is left to end by itself.
class LinuxCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // What the session offers, and why calendars cannot be read without it.
    struct Session {
        bool bus = false;       // a session bus answers
        bool registry = false;  // it has (or can start) the calendar registry
        QString desktop;        // XDG_CURRENT_DESKTOP
        QString failure;        // why the registry would not start, when it would not
        bool open = false;      // the registry has answered: its calendars can be listed
        bool timedOut = false;  // with a failure: the registry runs but did not answer in time
        bool operator==(const Session&) const = default;
    };

    explicit LinuxCalendarStore(QObject* parent = nullptr);
    // A store that takes the session as given instead of asking the bus.
    explicit LinuxCalendarStore(const Session& session, QObject* parent = nullptr);
    ~LinuxCalendarStore() override;

    Access access() const override;
    QString unavailableReason() const override;
    // No dialog to show: the answer is whether the registry is there now, given
    // once it has answered.
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Calendar> calendars() const override;
    std::optional<Calendar> calendar(const QString& id) const override;
    QList<Event> events(double from, double to,
                        const std::optional<QStringList>& calendarIDs = std::nullopt) const override;

    static QString reason(const Session& session);
    // Whether an event (an iCalendar VEVENT) takes the user's time: neither
    // cancelled nor declined by an attendee with one of the user's addresses.
    static bool attended(const QByteArray& event, const QStringList& userAddresses);

    // How long the reader waits before trying a lost bus or a failed registry
    // again; taken when the reader starts.
    void setRetryInterval(int milliseconds) { retryMs_ = milliseconds; }

    class Reader;

private:
    struct Range {
        QList<Event> events;
        bool loaded = false;
        bool loading = false;
        bool stale = false;
    };

    void startReader() const;
    // From the reader, on this object's thread.
    void receiveCalendars(const QList<Calendar>& calendars);
    void receiveRange(double from, double to, const QList<Event>& events);
    void receiveChange();
    void receiveState(bool bus, bool registry, bool open, const QString& failure, bool timedOut);
    // Under the mutex.
    Access accessLocked() const;

    mutable QMutex mutex_;
    std::optional<Session> session_;  // none until the reader has told
    bool fixedSession_ = false;
    mutable std::shared_ptr<Reader> reader_;
    mutable QList<Calendar> calendars_;
    mutable bool calendarsLoaded_ = false;
    mutable bool calendarsLoading_ = false;
    mutable bool calendarsStale_ = false;
    mutable std::map<std::pair<double, double>, Range> ranges_;
    std::vector<std::function<void(bool)>> waiting_;  // requests answered once the registry has
    int retryMs_ = 30000;
};
