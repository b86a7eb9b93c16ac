#pragma once
#include "platform/CalendarStore.h"

#include <QMutex>
#include <map>
#include <memory>
#include <utility>

// The desktop's calendars through Evolution Data Server, GNOME's calendar
// service: GNOME Calendar, Evolution and the shell's clock keep the user's
// local, CalDAV, Google and subscribed calendars there. Access is granted when
// the session bus offers its registry, refused with the reason otherwise (KDE
// keeps its calendars in Akonadi). Every call into it runs on a thread of its
// own; its answers come back here as plain values, and changed() follows each
// answer that differs from what was shown.
class LinuxCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // What the session offers, and why calendars cannot be read without it.
    struct Session {
        bool bus = false;       // a session bus answers
        bool registry = false;  // it has (or can start) the calendar registry
        QString desktop;        // XDG_CURRENT_DESKTOP
    };

    explicit LinuxCalendarStore(QObject* parent = nullptr);
    // A store that takes the session as given instead of asking the bus.
    explicit LinuxCalendarStore(const Session& session, QObject* parent = nullptr);
    ~LinuxCalendarStore() override;

    Access access() const override;
    QString unavailableReason() const override;
    // No dialog to show: the answer is whether the registry is there now.
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Calendar> calendars() const override;
    std::optional<Calendar> calendar(const QString& id) const override;
    QList<Event> events(double from, double to,
                        const std::optional<QStringList>& calendarIDs = std::nullopt) const override;

    static Session probe();
    static QString reason(const Session& session);

    class Reader;

private:
    struct Range {
        QList<Event> events;
        bool loaded = false;
        bool loading = false;
        bool stale = false;
    };

    void ensureProbed() const;
    void startReader() const;
    // From the reader, on this object's thread.
    void receiveCalendars(const QList<Calendar>& calendars);
    void receiveRange(double from, double to, const QList<Event>& events);
    void receiveChange();

    mutable QMutex mutex_;
    mutable std::optional<Session> session_;
    bool fixedSession_ = false;
    mutable std::unique_ptr<Reader> reader_;
    mutable QList<Calendar> calendars_;
    mutable bool calendarsLoaded_ = false;
    mutable bool calendarsLoading_ = false;
    mutable bool calendarsStale_ = false;
    mutable std::map<std::pair<double, double>, Range> ranges_;
};
