// GLib first: its headers use names Qt defines as macros.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "platform/linux/LinuxCalendarStore.h"

#include "platform/linux/GLibBuses.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QTimeZone>
#include <QUrl>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// A date-time property of `event` (DTSTART, DTEND, RECURRENCE-ID), its zone
// looked up by its TZID through the calendar: the event alone does not carry
// the zones it names.
Owned<ICalTime> timeOf(ICalComponent* event, ICalPropertyKind kind, ECalClient* client, GCancellable* cancellable) {
    Owned<ICalProperty> property(i_cal_component_get_first_property(event, kind));
    if (!property)
        return {};
    Owned<ICalTime> time(kind == I_CAL_DTSTART_PROPERTY ? i_cal_property_get_dtstart(property.get())
                         : kind == I_CAL_DTEND_PROPERTY ? i_cal_property_get_dtend(property.get())
                                                        : i_cal_property_get_recurrenceid(property.get()));
    if (time && !i_cal_time_is_utc(time.get()) && !i_cal_time_is_date(time.get()))
        if (Owned<ICalParameter> tzid{i_cal_property_get_first_parameter(property.get(), I_CAL_TZID_PARAMETER)})
            if (ICalTimezone* zone = e_cal_client_tzlookup_cb(i_cal_parameter_get_tzid(tzid.get()), client,
                                                              cancellable, nullptr))
                i_cal_time_set_timezone(time.get(), zone);
    return time;
}

// When the occurrence of `event` starting at `start` ends, from the event's own
// end or duration in its own zone. The service gives the start's wall-clock
// time plus the event's true length, an hour off across a change of clocks.
// The event's own occurrence ends at its DTEND; another keeps the wall-clock
// length (a weekly watch from Saturday 20:00 ends on Sunday at 08:00 every
// week); a DURATION counts its days on the calendar and its hours in true time.
double endOf(ICalComponent* event, ICalTime* start, ECalClient* client, GCancellable* cancellable) {
    const double begin = epochOf(start);
    Owned<ICalTime> from = timeOf(event, I_CAL_DTSTART_PROPERTY, client, cancellable);
    Owned<ICalTime> to = timeOf(event, I_CAL_DTEND_PROPERTY, client, cancellable);
    Owned<ICalTime> end(i_cal_time_clone(start));
    if (from && to) {
        if (epochOf(from.get()) == begin)
            return epochOf(to.get());
        ICalTimezone* zone = i_cal_time_get_timezone(from.get());
        if (zone && i_cal_time_get_timezone(to.get()) && !i_cal_time_is_date(to.get()))
            i_cal_time_convert_to_zone_inplace(to.get(), zone);
        // Both read as if in UTC: their wall-clock distance.
        const time_t length = i_cal_time_as_timet(to.get()) - i_cal_time_as_timet(from.get());
        i_cal_time_adjust(end.get(), int(length / 86400), 0, 0, int(length % 86400));
        return epochOf(end.get());
    }
    double exact = 0;
    if (Owned<ICalProperty> property{i_cal_component_get_first_property(event, I_CAL_DURATION_PROPERTY)}) {
        Owned<ICalDuration> duration(i_cal_property_get_duration(property.get()));
        const int sign = i_cal_duration_is_neg(duration.get()) ? -1 : 1;
        i_cal_time_adjust(end.get(),
                          sign * int(i_cal_duration_get_weeks(duration.get()) * 7 +
                                     i_cal_duration_get_days(duration.get())),
                          0, 0, 0);
        exact = sign * double(i_cal_duration_get_hours(duration.get()) * 3600 +
                              i_cal_duration_get_minutes(duration.get()) * 60 +
                              i_cal_duration_get_seconds(duration.get()));
    } else if (i_cal_time_is_date(start)) {
        i_cal_time_adjust(end.get(), 1, 0, 0, 0);  // a day's event without an end lasts the day
    }
    return epochOf(end.get()) + exact;
}

// A series' master, or an occurrence the library made of it: a copy of the
// master with the occurrence's times.
bool recurs(ICalComponent* event) {
    return i_cal_component_count_properties(event, I_CAL_RRULE_PROPERTY) > 0 ||
           i_cal_component_count_properties(event, I_CAL_RDATE_PROPERTY) > 0;
}

// "mailto:Claire@Example.org" and "claire@example.org" are one address.
QString addressOf(const gchar* value) {
    QString address = text(value).trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.toLower();
}

// Neither cancelled nor declined by an attendee with one of the user's addresses.
bool attendedBy(ICalComponent* component, const QStringList& user) {
    if (i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED)
        return false;
    bool declined = false;
    for (ICalProperty* attendee = i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY); attendee;
         attendee = i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY)) {
        if (!declined && user.contains(addressOf(i_cal_property_get_attendee(attendee)))) {
            if (ICalParameter* state = i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER)) {
                declined = i_cal_parameter_get_partstat(state) == I_CAL_PARTSTAT_DECLINED;
                g_object_unref(state);
            }
        }
        g_object_unref(attendee);
    }
    return !declined;
}

QStringList namesOn(GDBusConnection* bus, const char* method, GCancellable* cancellable) {
    QStringList names;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, cancellable, nullptr);
    if (!reply)
        return names;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(as)", &iter);
    const gchar* name = nullptr;
    while (g_variant_iter_loop(iter, "&s", &name))
        names.append(QString::fromUtf8(name));
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return names;
}

// The calendar registry's name on the bus, running or activatable; empty when none.
QString registryName(GDBusConnection* bus, GCancellable* cancellable) {
    for (const char* method : {"ListNames", "ListActivatableNames"})
        for (const QString& name : namesOn(bus, method, cancellable))
            if (name.startsWith(registryPrefix))
                return name;
    return {};
}

}

// Owns the thread that talks to EDS, with its own GLib main context: the bus's,
// the registry's and the views' signals are delivered there, never on Qt's loop.
// The thread holds the reader too, so that one stopped while it waits on a call
// that cannot be cancelled is left to end by itself, after the call returns.
class LinuxCalendarStore::Reader {
public:
    static std::shared_ptr<Reader> start(LinuxCalendarStore* owner, int retryMs) {
        auto reader = std::make_shared<Reader>(owner, retryMs);
        reader->thread_ = std::thread([reader] { reader->run(); });
        return reader;
    }

    Reader(LinuxCalendarStore* owner, int retryMs)
        : owner_(owner),
          retryMs_(retryMs),
          context_(g_main_context_new()),
          loop_(g_main_loop_new(context_, FALSE)),
          cancellable_(g_cancellable_new()) {
        keepRunningWhenABusCloses();
    }

    ~Reader() {
        g_object_unref(cancellable_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    // From the owner, which hears nothing more afterwards. Waits for the thread
    // only when no call it is in can hold it: every other call returns at once
    // once cancelled.
    void stop() {
        g_cancellable_cancel(cancellable_);
        bool held;
        {
            std::lock_guard<std::mutex> lock(ownerMutex_);
            owner_ = nullptr;
            stopped_ = true;
            held = uncancellable_;
        }
        post([this] { g_main_loop_quit(loop_); });
        if (held)
            thread_.detach();
        else
            thread_.join();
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

    // Connects to the registry, so that the owner learns whether calendars can be read.
    void open() {
        if (ensureBus())
            ensureRegistry();
    }

    // Looks at the bus and the registry again, and tells the owner what it finds.
    void lookAgain() {
        open();
        report();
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
            QStringList user = identities_;
            if (!calendar.owner.isEmpty())
                user.append(calendar.owner);
            Collect collect{&calendar.info, &user, from, to, &out, calendar.client, cancellable_, {}};
            // Recurrences are expanded; each instance comes with its own times.
            // The library keeps an instance when its wall-clock time, read as if
            // it were UTC, falls in the window: up to 14 hours off, so a day's
            // window loses the evening east of Greenwich and the morning west of
            // it. It is asked for a day more on each side; the overlap with the
            // range is decided from the true times.
            e_cal_client_generate_instances_sync(calendar.client, time_t(std::floor(from)) - margin,
                                                 time_t(std::ceil(to)) + margin, cancellable_, &Reader::instance,
                                                 &collect);
        }
        if (g_cancellable_is_cancelled(cancellable_))
            return;
        deliver([from, to, out](LinuxCalendarStore* owner) { owner->receiveRange(from, to, out); });
    }

private:
    static constexpr time_t margin = 86400;

    struct Source {
        Calendar info;
        QString owner;  // the calendar's own address for its owner (an account's), when it has one
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
    };
    struct Series {
        Owned<ICalComponent> master;
        std::set<double> replaced;  // the starts of the occurrences its overrides stand for
    };
    struct Collect {
        const Calendar* calendar;
        const QStringList* user;
        double from;
        double to;
        QList<Event>* out;
        ECalClient* client;
        GCancellable* cancellable;
        std::map<QString, Series> series;
    };

    // The series as stored: its master and the occurrences its overrides replace.
    static const Series& seriesOf(Collect& collect, const QString& uid) {
        auto [it, added] = collect.series.try_emplace(uid);
        GSList* objects = nullptr;
        if (added && e_cal_client_get_objects_for_uid_sync(collect.client, uid.toUtf8().constData(), &objects,
                                                          collect.cancellable, nullptr)) {
            for (GSList* item = objects; item; item = item->next) {
                ICalComponent* object = e_cal_component_get_icalcomponent(E_CAL_COMPONENT(item->data));
                if (Owned<ICalTime> id = timeOf(object, I_CAL_RECURRENCEID_PROPERTY, collect.client,
                                                collect.cancellable))
                    it->second.replaced.insert(epochOf(id.get()));
                else
                    it->second.master.reset(i_cal_component_clone(object));
            }
            g_slist_free_full(objects, g_object_unref);
        }
        return it->second;
    }

    static gboolean instance(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data,
                             GCancellable*, GError**) {
        auto* collect = static_cast<Collect*>(data);
        // A cancelled meeting, or one the user declined, takes none of their time.
        if (!attendedBy(component, *collect->user))
            return TRUE;
        Event e;
        e.id = text(i_cal_component_get_uid(component));
        if (const gchar* summary = i_cal_component_get_summary(component))
            e.title = QString::fromUtf8(summary);
        e.allDay = i_cal_time_is_date(start);
        e.start = epochOf(start);
        ICalComponent* event = component;
        if (recurs(component)) {
            const Series& series = seriesOf(*collect, e.id);
            // An occurrence moved or replaced never shows at its old time. The
            // library drops it only when the override's own time lies in the
            // window it was asked for: the series' overrides are looked up.
            if (series.replaced.contains(e.start))
                return TRUE;
            event = series.master.get();
        }
        e.end = event ? endOf(event, start, collect->client, collect->cancellable) : end ? epochOf(end) : e.start;
        e.calendarID = collect->calendar->id;
        e.calendarTitle = collect->calendar->title;
        // The same overlap as the other stores: a zero-length event inside the range counts.
        if (e.start < collect->to && (e.end > collect->from || (e.end == e.start && e.start >= collect->from)))
            collect->out->append(e);
        return TRUE;
    }

    // The session bus, connected on this thread so that its loss is heard here.
    bool ensureBus() {
        if (bus_ && !g_dbus_connection_is_closed(bus_))
            return true;
        if (bus_) {
            lose();
            return false;
        }
        GError* error = nullptr;
        // Finding the bus may start a program for it (D-Bus's autolaunch), which
        // cancelling does not end.
        uncancellable([&] { bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable_, &error); });
        if (g_cancellable_is_cancelled(cancellable_)) {
            g_clear_object(&bus_);
            g_clear_error(&error);
            return false;
        }
        if (bus_ && g_dbus_connection_is_closed(bus_))
            g_clear_object(&bus_);  // the lost one, still held somewhere
        if (!bus_) {
            g_clear_error(&error);
            if (!lost_) {
                lost_ = true;
                qCWarning(logFocus, "Calendriers : bus de session injoignable");
                report();
            }
            scheduleRetry();
            return false;
        }
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
        g_signal_connect_swapped(bus_, "closed", G_CALLBACK(&Reader::busClosed), this);
        registryName_ = registryName(bus_, cancellable_);
        if (lost_) {
            lost_ = false;
            qCInfo(logFocus, "Calendriers : bus de session retrouvé");
            report();
        }
        return true;
    }

    static void busClosed(Reader* self) {
        self->post([self] { self->lose(); });
    }

    // Everything read through the lost bus is dropped (GLib hands out a new
    // connection only once no one holds the old one); it is tried again later.
    void lose() {
        dropAll();
        dropBus();
        registryName_.clear();
        failure_.clear();  // a new bus starts its registry afresh
        timedOut_ = false;
        if (!lost_) {
            lost_ = true;
            qCWarning(logFocus, "Calendriers : bus de session perdu");
            report();
        }
        scheduleRetry();
    }

    void dropBus() {
        if (!bus_)
            return;
        g_signal_handlers_disconnect_by_data(bus_, this);
        g_clear_object(&bus_);
    }

    void dropAll() {
        releaseAll(calendars_);
        if (registry_) {
            g_signal_handlers_disconnect_by_data(registry_, this);
            g_clear_object(&registry_);
        }
        identities_.clear();
        sourcesDirty_ = true;
    }

    // Runs `job` with the owner on its thread, unless the owner has stopped this reader.
    void deliver(std::function<void(LinuxCalendarStore*)> job) {
        std::lock_guard<std::mutex> lock(ownerMutex_);
        if (LinuxCalendarStore* owner = owner_)
            QMetaObject::invokeMethod(owner, [owner, job = std::move(job)] { job(owner); }, Qt::QueuedConnection);
    }

    // Tells the owner what the session offers now.
    void report() {
        const bool bus = !lost_;
        const bool registry = bus && !registryName_.isEmpty();
        const bool open = registry_ != nullptr;
        const QString failure = failure_;
        const bool timedOut = timedOut_;
        deliver([bus, registry, open, failure, timedOut](LinuxCalendarStore* owner) {
            owner->receiveState(bus, registry, open, failure, timedOut);
        });
    }

    void scheduleRetry() {
        if (retry_ || g_cancellable_is_cancelled(cancellable_))
            return;
        retry_ = g_timeout_source_new(guint(retryMs_));
        g_source_set_callback(
            retry_,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Reader*>(data);
                g_source_unref(self->retry_);
                self->retry_ = nullptr;
                if (self->ensureBus())
                    self->ensureRegistry();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(retry_, context_);
    }

    // The registry is started by its own request, which can be cancelled: the
    // library's constructor waits up to its full timeout for a service that
    // never comes, and quitting would wait with it.
    bool ensureRegistry() {
        if (registry_)
            return true;
        if (starting_ || !ensureBus())
            return false;
        if (registryName_.isEmpty()) {
            registryName_ = registryName(bus_, cancellable_);
            if (registryName_.isEmpty()) {
                report();
                return false;
            }
        }
        starting_ = true;
        const QByteArray name = registryName_.toUtf8();
        g_dbus_connection_call(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "StartServiceByName", g_variant_new("(su)", name.constData(), 0u),
                               G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_, &Reader::started,
                               this);
        return false;
    }

    static void started(GObject* bus, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<Reader*>(data);
        self->starting_ = false;
        GError* error = nullptr;
        if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error))
            g_variant_unref(reply);
        const bool running = !error;  // started now, or already
        // The registry's constructor waits its full timeout for an owner that
        // never answers, whatever the cancellable says.
        if (!error && !g_cancellable_is_cancelled(self->cancellable_))
            self->uncancellable([&] { self->registry_ = e_source_registry_new_sync(self->cancellable_, &error); });
        if (g_cancellable_is_cancelled(self->cancellable_)) {
            g_clear_error(&error);
            return;
        }
        if (self->bus_ && g_dbus_connection_is_closed(self->bus_)) {
            g_clear_error(&error);
            self->lose();
            return;
        }
        if (!self->registry_) {
            // Running, but silent past the library's timeout.
            const bool timedOut = running && (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                                              g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
                                              g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
                                              g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY));
            if (error)
                g_dbus_error_strip_remote_error(error);
            const QString failure = QString::fromUtf8(error ? error->message : "?");
            qCWarning(logFocus, "Calendriers : registre des sources injoignable : %s", qUtf8Printable(failure));
            g_clear_error(&error);
            if (self->failure_ != failure || self->timedOut_ != timedOut) {
                self->failure_ = failure;
                self->timedOut_ = timedOut;
                self->report();
            }
            self->scheduleRetry();
            return;
        }
        for (const char* signal : {"source-added", "source-removed", "source-changed", "source-enabled",
                                   "source-disabled"})
            g_signal_connect_swapped(self->registry_, signal, G_CALLBACK(&Reader::sourcesChanged), self);
        self->failure_.clear();
        self->timedOut_ = false;
        self->report();
        self->sourcesDirty_ = true;
        self->storeChanged();
    }

    // Makes a library call that cancelling does not end (it waits out its D-Bus
    // timeout on a service that never answers), unless stopped: a reader stopped
    // during it is left to end by itself once it returns.
    template <typename Call>
    void uncancellable(Call call) {
        {
            std::lock_guard<std::mutex> lock(ownerMutex_);
            if (stopped_)
                return;
            uncancellable_ = true;
        }
        call();
        std::lock_guard<std::mutex> lock(ownerMutex_);
        uncancellable_ = false;
    }

    static void sourcesChanged(Reader* self) {
        self->sourcesDirty_ = true;
        self->storeChanged();
    }

    static void objectsChanged(ECalClientView*, gpointer, Reader* self) { self->storeChanged(); }

    // The calendar's backend went away (the service restarted, crashed, or the
    // session ended): the calendar is connected again at the next reading.
    static void backendDied(EClient* client, Reader* self) {
        if (!self->bus_ || g_dbus_connection_is_closed(self->bus_)) {
            self->lose();
            return;
        }
        for (auto it = self->calendars_.begin(); it != self->calendars_.end(); ++it) {
            if (E_CLIENT(it->second.client) != client)
                continue;
            qCInfo(logFocus, "Calendrier « %s » : service arrêté, reconnexion", qUtf8Printable(it->second.info.title));
            release(it->second, self);
            self->calendars_.erase(it);
            break;
        }
        self->sourcesDirty_ = true;
        self->storeChanged();
    }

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
                self->deliver([](LinuxCalendarStore* owner) { owner->receiveChange(); });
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
        readIdentities();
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

    // The user's addresses: those of the mail identities set up on this desktop.
    void readIdentities() {
        identities_.clear();
        GList* list = e_source_registry_list_enabled(registry_, E_SOURCE_EXTENSION_MAIL_IDENTITY);
        for (GList* item = list; item; item = item->next) {
            auto* identity = E_SOURCE_MAIL_IDENTITY(e_source_get_extension(E_SOURCE(item->data),
                                                                           E_SOURCE_EXTENSION_MAIL_IDENTITY));
            if (const gchar* address = e_source_mail_identity_get_address(identity))
                identities_.append(addressOf(address));
            if (GHashTable* aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
                GHashTableIter iter;
                gpointer alias = nullptr;
                g_hash_table_iter_init(&iter, aliases);
                while (g_hash_table_iter_next(&iter, &alias, nullptr))
                    identities_.append(addressOf(static_cast<const gchar*>(alias)));
                g_hash_table_unref(aliases);
            }
        }
        g_list_free_full(list, g_object_unref);
    }

    void connect(ESource* source, Source& entry) {
        if (!ensureBus())
            return;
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
        g_signal_connect(client, "backend-died", G_CALLBACK(&Reader::backendDied), this);
        // The address the calendar's account knows its owner by (CalDAV, Google…).
        gchar* owner = nullptr;
        if (e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &owner,
                                               cancellable_, nullptr))
            entry.owner = addressOf(owner);
        g_free(owner);
        // Floating times are the user's local time.
        const QByteArray zoneID = QTimeZone::systemTimeZoneId();
        if (ICalTimezone* zone = i_cal_timezone_get_builtin_timezone(zoneID.constData()))
            e_cal_client_set_default_timezone(entry.client, zone);
        // A view that reports changes only, not the objects already there.
        if (e_cal_client_get_view_sync(entry.client, "#t", &entry.view, cancellable_, &error)) {
            for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
                g_signal_connect(entry.view, signal, G_CALLBACK(&Reader::objectsChanged), this);
            uncancellable([&] {
                e_cal_client_view_set_flags(entry.view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
                e_cal_client_view_start(entry.view, &error);
            });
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
        deliver([list](LinuxCalendarStore* owner) { owner->receiveCalendars(list); });
    }

    static void release(Source& entry, Reader* self) {
        if (entry.view) {
            g_signal_handlers_disconnect_by_data(entry.view, self);
            // A view of a service gone is only let go.
            if (self->bus_ && !g_dbus_connection_is_closed(self->bus_) && !g_cancellable_is_cancelled(self->cancellable_))
                self->uncancellable([&] { e_cal_client_view_stop(entry.view, nullptr); });
            g_object_unref(entry.view);
        }
        if (entry.client) {
            g_signal_handlers_disconnect_by_data(entry.client, self);
            g_object_unref(entry.client);
        }
        entry = {};
    }

    void releaseAll(std::map<QString, Source>& calendars) {
        for (auto& [uid, entry] : calendars)
            release(entry, this);
        calendars.clear();
    }

    // The thread's body: the loop, then what it holds let go.
    void run() {
        g_main_context_push_thread_default(context_);
        open();
        g_main_loop_run(loop_);
        // A registry still being started answers at once once cancelled.
        while (starting_)
            g_main_context_iteration(context_, TRUE);
        if (retry_) {
            g_source_destroy(retry_);
            g_source_unref(retry_);
            retry_ = nullptr;
        }
        dropAll();
        dropBus();
        g_main_context_pop_thread_default(context_);
    }

    std::mutex ownerMutex_;  // guards the three below
    LinuxCalendarStore* owner_;
    bool stopped_ = false;
    bool uncancellable_ = false;  // in a call that cancelling does not end
    const int retryMs_;
    GMainContext* context_;
    GMainLoop* loop_;
    GCancellable* cancellable_;
    std::thread thread_;
    GDBusConnection* bus_ = nullptr;
    bool lost_ = false;
    QString registryName_;
    ESourceRegistry* registry_ = nullptr;
    bool starting_ = false;
    QString failure_;
    bool timedOut_ = false;  // the registry runs but did not answer in time
    GSource* retry_ = nullptr;
    std::map<QString, Source> calendars_;
    QStringList identities_;
    bool sourcesDirty_ = true;
    bool noticePending_ = false;
};

LinuxCalendarStore::LinuxCalendarStore(QObject* parent) : CalendarStore(parent) {}

LinuxCalendarStore::LinuxCalendarStore(const Session& session, QObject* parent)
    : CalendarStore(parent), session_(session), fixedSession_(true) {}

LinuxCalendarStore::~LinuxCalendarStore() {
    if (reader_)
        reader_->stop();
}

namespace {
QString notAnsweredYet() {
    return QCoreApplication::translate("Platform", "Le service de calendriers (Evolution Data Server) n'a "
                                                   "pas encore répondu\u202f: aucun rendez-vous n'est "
                                                   "encore affiché.");
}
}

QString LinuxCalendarStore::reason(const Session& s) {
    if (!s.bus)
        return QCoreApplication::translate(
            "Platform", "Aucun bus de session ici\u202f: les calendriers du bureau ne sont pas lisibles.");
    if (!s.failure.isEmpty())
        return s.timedOut ? QCoreApplication::translate("Platform", "Le service de calendriers (Evolution Data Server) "
                                                                    "ne répond pas\u202f: aucun rendez-vous n'est "
                                                                    "affiché.")
                          : QCoreApplication::translate("Platform", "Le service de calendriers (Evolution Data Server) "
                                                                    "ne démarre pas\u202f: aucun rendez-vous n'est "
                                                                    "affiché.");
    if (s.registry)
        return s.open ? QString() : notAnsweredYet();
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

bool LinuxCalendarStore::attended(const QByteArray& event, const QStringList& userAddresses) {
    ICalComponent* component = i_cal_component_new_from_string(event.constData());
    if (!component)
        return false;
    QStringList user;
    for (const QString& address : userAddresses)
        user.append(addressOf(address.toUtf8().constData()));
    const bool out = attendedBy(component, user);
    g_object_unref(component);
    return out;
}

CalendarStore::Access LinuxCalendarStore::access() const {
    QMutexLocker locker(&mutex_);
    return accessLocked();
}

// Not determined until the reader has told what the bus offers, nor while the
// registry has not answered: the reader, started here, asks both. This thread
// never waits for the bus, which a busy or hung daemon would make it do for as
// long as it lasts, the whole program with it.
CalendarStore::Access LinuxCalendarStore::accessLocked() const {
    if (session_ && (!session_->registry || !session_->failure.isEmpty()))
        return Access::restricted;
    if (session_ && session_->open)
        return Access::fullAccess;
    startReader();
    return Access::notDetermined;
}

QString LinuxCalendarStore::unavailableReason() const {
    QMutexLocker locker(&mutex_);
    if (!session_) {
        startReader();
        return notAnsweredYet();
    }
    return reason(*session_);
}

void LinuxCalendarStore::requestAccess(std::function<void(bool granted)> done) {
    QMutexLocker locker(&mutex_);
    if (!fixedSession_) {
        // Answered once the reader has looked again: the bus or the registry
        // may have come or gone since it last did.
        waiting_.push_back(std::move(done));
        startReader();
        Reader* reader = reader_.get();
        reader->post([reader] { reader->lookAgain(); });
        return;
    }
    const Access now = accessLocked();
    if (now == Access::notDetermined) {
        waiting_.push_back(std::move(done));
        return;
    }
    const bool granted = now == Access::fullAccess;
    // Answered later, like a system dialog would be, so callers see one behaviour.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), granted] { done(granted); }, Qt::QueuedConnection);
}

void LinuxCalendarStore::startReader() const {
    if (!reader_)
        reader_ = Reader::start(const_cast<LinuxCalendarStore*>(this), retryMs_);
}

QList<CalendarStore::Calendar> LinuxCalendarStore::calendars() const {
    QMutexLocker locker(&mutex_);
    if (accessLocked() != Access::fullAccess)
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
    if (accessLocked() != Access::fullAccess || !(to > from))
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

void LinuxCalendarStore::receiveState(bool bus, bool registry, bool open, const QString& failure, bool timedOut) {
    bool differs;
    std::vector<std::function<void(bool)>> answered;
    bool granted = false;
    {
        QMutexLocker locker(&mutex_);
        Session next = session_.value_or(Session{});
        if (!session_)
            next.desktop = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
        next.bus = bus;
        next.registry = registry;
        next.open = open;
        next.failure = failure;
        next.timedOut = timedOut;
        differs = !session_ || next != *session_;
        session_ = next;
        if (differs) {
            // Nothing read before is shown while unavailable, and all is read anew after.
            calendars_.clear();
            calendarsStale_ = true;
            for (auto& [key, range] : ranges_) {
                range.events.clear();
                range.stale = true;
            }
        }
        const Access now = accessLocked();
        if (now != Access::notDetermined) {
            answered.swap(waiting_);
            granted = now == Access::fullAccess;
        }
    }
    for (const auto& done : answered)
        done(granted);
    if (differs)
        Q_EMIT changed();
}
