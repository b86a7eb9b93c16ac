// GLib first: its headers use names Qt defines as macros.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "platform/linux/LinuxCalendarStore.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDateTime>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QTimeZone>
#include <QUrl>
#include <cmath>
#include <thread>

namespace {

// The registry's bus name carries a version number (Sources5 on Debian 12).
const QString registryPrefix = QStringLiteral("org.gnome.evolution.dataserver.Sources");

// Time ranges asked for, kept until the store changes; past this many the
// ones not being read are forgotten.
constexpr std::size_t rangesKept = 48;

QString text(const gchar* value) { return value ? QString::fromUtf8(value) : QString(); }

QString takeText(gchar* value) {
    QString out = text(value);
    g_free(value);
    return out;
}

// A date-only value (an all-day event) starts at the local midnight of its day;
// a floating time is read as local time; the others in their own zone.
double epochOf(const ICalTime* time) {
    const QDate date(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time));
    if (i_cal_time_is_date(time))
        return double(date.startOfDay().toSecsSinceEpoch());
    if (i_cal_time_is_utc(time))
        return double(i_cal_time_as_timet_with_zone(time, i_cal_timezone_get_utc_timezone()));
    if (const ICalTimezone* zone = i_cal_time_get_timezone(time))
        return double(i_cal_time_as_timet_with_zone(time, zone));
    const QTime clock(i_cal_time_get_hour(time), i_cal_time_get_minute(time), i_cal_time_get_second(time));
    return double(QDateTime(date, clock).toSecsSinceEpoch());
}

}

// Owns the thread that talks to EDS, with its own GLib main context: the
// registry's and the views' signals are delivered there, never on Qt's loop.
class LinuxCalendarStore::Reader {
public:
    explicit Reader(LinuxCalendarStore* owner)
        : owner_(owner),
          context_(g_main_context_new()),
          loop_(g_main_loop_new(context_, FALSE)),
          cancellable_(g_cancellable_new()) {
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            releaseAll(calendars_);
            if (registry_) {
                g_signal_handlers_disconnect_by_data(registry_, this);
                g_clear_object(&registry_);
            }
            g_main_context_pop_thread_default(context_);
        });
    }

    ~Reader() {
        g_cancellable_cancel(cancellable_);
        post([this] { g_main_loop_quit(loop_); });
        thread_.join();
        g_object_unref(cancellable_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    // Runs `job` on the reader's thread.
    void post(std::function<void()> job) {
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(job)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        g_source_attach(source, context_);
        g_source_unref(source);
    }

    void readCalendars() {
        refreshSources();
        deliverCalendars();
    }

    void readRange(double from, double to) {
        refreshSources();
        deliverCalendars();
        QList<Event> out;
        for (auto& [uid, calendar] : calendars_) {
            if (!calendar.client)
                continue;
            Collect collect{&calendar.info, from, to, &out};
            // Recurrences are expanded; each instance comes with its own times.
            e_cal_client_generate_instances_sync(calendar.client, time_t(std::floor(from)), time_t(std::ceil(to)),
                                                 cancellable_, &Reader::instance, &collect);
        }
        if (g_cancellable_is_cancelled(cancellable_))
            return;
        LinuxCalendarStore* owner = owner_;
        QMetaObject::invokeMethod(
            owner, [owner, from, to, out] { owner->receiveRange(from, to, out); }, Qt::QueuedConnection);
    }

private:
    struct Source {
        Calendar info;
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
    };
    struct Collect {
        const Calendar* calendar;
        double from;
        double to;
        QList<Event>* out;
    };

    static gboolean instance(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data,
                             GCancellable*, GError**) {
        auto* collect = static_cast<Collect*>(data);
        Event e;
        e.id = text(i_cal_component_get_uid(component));
        if (const gchar* summary = i_cal_component_get_summary(component))
            e.title = QString::fromUtf8(summary);
        e.allDay = i_cal_time_is_date(start);
        e.start = epochOf(start);
        e.end = end ? epochOf(end) : e.start;
        e.calendarID = collect->calendar->id;
        e.calendarTitle = collect->calendar->title;
        // The same overlap as the other stores: a zero-length event inside the range counts.
        if (e.start < collect->to && (e.end > collect->from || (e.end == e.start && e.start >= collect->from)))
            collect->out->append(e);
        return TRUE;
    }

    bool ensureRegistry() {
        if (registry_)
            return true;
        GError* error = nullptr;
        registry_ = e_source_registry_new_sync(cancellable_, &error);
        if (!registry_) {
            qCWarning(logFocus, "Calendriers : registre des sources injoignable : %s",
                      error ? error->message : "?");
            g_clear_error(&error);
            return false;
        }
        for (const char* signal : {"source-added", "source-removed", "source-changed", "source-enabled",
                                   "source-disabled"})
            g_signal_connect_swapped(registry_, signal, G_CALLBACK(&Reader::sourcesChanged), this);
        return true;
    }

    static void sourcesChanged(Reader* self) {
        self->sourcesDirty_ = true;
        self->storeChanged();
    }

    static void objectsChanged(ECalClientView*, gpointer, Reader* self) { self->storeChanged(); }

    // Changes come in bursts (a subscription refreshed, a calendar added): one
    // notice for each burst.
    void storeChanged() {
        if (noticePending_)
            return;
        noticePending_ = true;
        GSource* timer = g_timeout_source_new(200);
        g_source_set_callback(
            timer,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Reader*>(data);
                self->noticePending_ = false;
                LinuxCalendarStore* owner = self->owner_;
                QMetaObject::invokeMethod(owner, [owner] { owner->receiveChange(); }, Qt::QueuedConnection);
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(timer, context_);
        g_source_unref(timer);
    }

    // Connects to each enabled calendar not yet connected, forgets the ones gone.
    void refreshSources() {
        if (!sourcesDirty_ || !ensureRegistry())
            return;
        sourcesDirty_ = false;
        GList* list = e_source_registry_list_enabled(registry_, E_SOURCE_EXTENSION_CALENDAR);
        std::map<QString, Source> next;
        for (GList* item = list; item; item = item->next) {
            ESource* source = E_SOURCE(item->data);
            const QString uid = text(e_source_get_uid(source));
            Source entry;
            if (auto old = calendars_.find(uid); old != calendars_.end()) {
                entry = old->second;
                calendars_.erase(old);
            } else {
                connect(source, entry);
            }
            describe(source, entry);
            next.emplace(uid, entry);
        }
        g_list_free_full(list, g_object_unref);
        releaseAll(calendars_);
        calendars_ = std::move(next);
    }

    void connect(ESource* source, Source& entry) {
        GError* error = nullptr;
        // Without waiting for a remote calendar to come online: the view below
        // reports its events once they arrive.
        EClient* client =
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), cancellable_, &error);
        if (!client) {
            qCWarning(logFocus, "Calendrier « %s » illisible : %s", e_source_get_display_name(source),
                      error ? error->message : "?");
            g_clear_error(&error);
            return;
        }
        entry.client = E_CAL_CLIENT(client);
        // Floating times are the user's local time.
        const QByteArray zoneID = QTimeZone::systemTimeZoneId();
        if (ICalTimezone* zone = i_cal_timezone_get_builtin_timezone(zoneID.constData()))
            e_cal_client_set_default_timezone(entry.client, zone);
        // A view that reports changes only, not the objects already there.
        if (e_cal_client_get_view_sync(entry.client, "#t", &entry.view, cancellable_, &error)) {
            e_cal_client_view_set_flags(entry.view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
            for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
                g_signal_connect(entry.view, signal, G_CALLBACK(&Reader::objectsChanged), this);
            e_cal_client_view_start(entry.view, &error);
        }
        if (error) {
            qCWarning(logFocus, "Calendrier « %s » : changements non suivis : %s",
                      e_source_get_display_name(source), error->message);
            g_clear_error(&error);
        }
    }

    void describe(ESource* source, Source& entry) {
        entry.info.id = text(e_source_get_uid(source));
        entry.info.title = takeText(e_source_dup_display_name(source));
        auto* calendar = E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
        // The contacts backend makes the birthdays and anniversaries calendar.
        entry.info.isBirthdays = text(e_source_backend_get_backend_name(calendar)) == QLatin1String("contacts");
        entry.info.allowsModifications = entry.client && !e_client_is_readonly(E_CLIENT(entry.client));
        entry.info.address.clear();
        if (e_source_has_extension(source, E_SOURCE_EXTENSION_WEBDAV_BACKEND)) {
            auto* webdav = E_SOURCE_WEBDAV(e_source_get_extension(source, E_SOURCE_EXTENSION_WEBDAV_BACKEND));
            if (GUri* uri = e_source_webdav_dup_uri(webdav)) {
                entry.info.address = takeText(g_uri_to_string(uri));
                g_uri_unref(uri);
            }
        }
    }

    void deliverCalendars() {
        QList<Calendar> list;
        for (const auto& [uid, calendar] : calendars_)
            if (calendar.client)
                list.append(calendar.info);
        LinuxCalendarStore* owner = owner_;
        QMetaObject::invokeMethod(
            owner, [owner, list] { owner->receiveCalendars(list); }, Qt::QueuedConnection);
    }

    static void release(Source& entry) {
        if (entry.view) {
            g_signal_handlers_disconnect_matched(entry.view, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                                 reinterpret_cast<gpointer>(&Reader::objectsChanged), nullptr);
            e_cal_client_view_stop(entry.view, nullptr);
            g_object_unref(entry.view);
        }
        if (entry.client)
            g_object_unref(entry.client);
        entry = {};
    }

    static void releaseAll(std::map<QString, Source>& calendars) {
        for (auto& [uid, entry] : calendars)
            release(entry);
        calendars.clear();
    }

    LinuxCalendarStore* owner_;
    GMainContext* context_;
    GMainLoop* loop_;
    GCancellable* cancellable_;
    std::thread thread_;
    ESourceRegistry* registry_ = nullptr;
    std::map<QString, Source> calendars_;
    bool sourcesDirty_ = true;
    bool noticePending_ = false;
};

LinuxCalendarStore::LinuxCalendarStore(QObject* parent) : CalendarStore(parent) {}

LinuxCalendarStore::LinuxCalendarStore(const Session& session, QObject* parent)
    : CalendarStore(parent), session_(session), fixedSession_(true) {}

LinuxCalendarStore::~LinuxCalendarStore() = default;

LinuxCalendarStore::Session LinuxCalendarStore::probe() {
    Session s;
    s.desktop = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    s.bus = bus.isConnected() && bus.interface();
    if (!s.bus)
        return s;
    QStringList names = bus.interface()->registeredServiceNames().value();
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    if (activatable.isValid())
        names += activatable.value();
    for (const QString& name : names)
        if (name.startsWith(registryPrefix))
            s.registry = true;
    return s;
}

QString LinuxCalendarStore::reason(const Session& s) {
    if (!s.bus)
        return QCoreApplication::translate(
            "Platform", "Aucun bus de session ici\u202f: les calendriers du bureau ne sont pas lisibles.");
    if (s.registry)
        return {};
    const QString desktop = s.desktop.isEmpty()
                                ? QCoreApplication::translate("Platform", "bureau inconnu")
                                : QString(s.desktop).replace(QLatin1Char(':'), QLatin1String(", "));
    if (s.desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return QCoreApplication::translate("Platform", "%1 garde ses agendas dans Akonadi, qu'Orvalie ne lit "
                                                       "pas\u202f: aucun rendez-vous n'est affiché.")
            .arg(desktop);
    return QCoreApplication::translate("Platform", "Aucun service de calendriers (Evolution Data Server) sur ce bureau "
                                                   "(%1)\u202f: aucun rendez-vous n'est affiché.")
        .arg(desktop);
}

void LinuxCalendarStore::ensureProbed() const {
    if (!session_)
        session_ = probe();
}

CalendarStore::Access LinuxCalendarStore::access() const {
    QMutexLocker locker(&mutex_);
    ensureProbed();
    return session_->registry ? Access::fullAccess : Access::restricted;
}

QString LinuxCalendarStore::unavailableReason() const {
    QMutexLocker locker(&mutex_);
    ensureProbed();
    return reason(*session_);
}

void LinuxCalendarStore::requestAccess(std::function<void(bool granted)> done) {
    if (!fixedSession_) {
        QMutexLocker locker(&mutex_);
        session_ = probe();
    }
    const bool granted = access() == Access::fullAccess;
    // Answered later, like a system dialog would be, so callers see one behaviour.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), granted] { done(granted); }, Qt::QueuedConnection);
}

void LinuxCalendarStore::startReader() const {
    if (!reader_)
        reader_ = std::make_unique<Reader>(const_cast<LinuxCalendarStore*>(this));
}

QList<CalendarStore::Calendar> LinuxCalendarStore::calendars() const {
    QMutexLocker locker(&mutex_);
    ensureProbed();
    if (!session_->registry)
        return {};
    if ((!calendarsLoaded_ || calendarsStale_) && !calendarsLoading_) {
        calendarsLoading_ = true;
        calendarsStale_ = false;
        startReader();
        Reader* reader = reader_.get();
        reader->post([reader] { reader->readCalendars(); });
    }
    return calendars_;
}

std::optional<CalendarStore::Calendar> LinuxCalendarStore::calendar(const QString& id) const {
    for (const Calendar& c : calendars())
        if (c.id == id)
            return c;
    return std::nullopt;
}

QList<CalendarStore::Event> LinuxCalendarStore::events(double from, double to,
                                                       const std::optional<QStringList>& calendarIDs) const {
    QMutexLocker locker(&mutex_);
    ensureProbed();
    if (!session_->registry || !(to > from))
        return {};
    if (ranges_.size() >= rangesKept && !ranges_.contains({from, to}))
        std::erase_if(ranges_, [](const auto& entry) { return !entry.second.loading; });
    Range& range = ranges_[{from, to}];
    if ((!range.loaded || range.stale) && !range.loading) {
        range.loading = true;
        range.stale = false;
        startReader();
        Reader* reader = reader_.get();
        reader->post([reader, from, to] { reader->readRange(from, to); });
    }
    if (!calendarIDs)
        return range.events;
    QList<Event> out;
    for (const Event& e : range.events)
        if (calendarIDs->contains(e.calendarID))
            out.append(e);
    return out;
}

void LinuxCalendarStore::receiveCalendars(const QList<Calendar>& calendars) {
    bool differs;
    {
        QMutexLocker locker(&mutex_);
        calendarsLoading_ = false;
        differs = calendars != calendars_;
        calendarsLoaded_ = true;
        calendars_ = calendars;
    }
    if (differs)
        Q_EMIT changed();
}

void LinuxCalendarStore::receiveRange(double from, double to, const QList<Event>& events) {
    bool differs;
    {
        QMutexLocker locker(&mutex_);
        Range& range = ranges_[{from, to}];
        range.loading = false;
        differs = events != range.events;
        range.loaded = true;
        range.events = events;
    }
    if (differs)
        Q_EMIT changed();
}

void LinuxCalendarStore::receiveChange() {
    {
        QMutexLocker locker(&mutex_);
        calendarsStale_ = true;
        for (auto& [key, range] : ranges_)
            range.stale = true;
    }
    // Readers ask again; what they asked before is read anew meanwhile.
    Q_EMIT changed();
}
