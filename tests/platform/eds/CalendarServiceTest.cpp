// Run by calendar_service.sh only: a private session bus where Evolution Data
// Server starts on demand, its personal calendar holding the events of
// calendar.ics and a subscribed holiday calendar served on the loopback address.
// GLib first: its headers use names Qt defines as macros.
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "../../timeline/views/DayShellFixture.h"
#include "app/MenuWidgets.h"
#include "focus/CalendarSource.h"
#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "platform/linux/LinuxCalendarStore.h"
#include "settings/views/PreferenceCards.h"
#include "storage/Format.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Switch.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayWidgets.h"
#include "timeline/views/DayView.h"
#include "timeline/views/EventsCard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <signal.h>

// An event as a failure shows it: its times in the program's zone.
void PrintTo(const CalendarSource::Event& e, std::ostream* os) {
    const ProgramCalendar cal = Format::calendar();
    *os << "{" << e.id.toStdString() << ", " << e.title.toStdString() << ", "
        << cal.dateTime(e.start).toString(Qt::ISODate).toStdString() << " - "
        << cal.dateTime(e.end).toString(Qt::ISODate).toStdString() << ", " << e.calendar.toStdString() << "}";
}

namespace {

// The service starts on demand and reads in the background: generous deadlines
// for a loaded machine, polled with the event loop running.
constexpr int deadlineMs = 120000;

template <typename Predicate>
bool eventually(Predicate predicate) {
    return QTest::qWaitFor(predicate, deadlineMs);
}

LinuxCalendarStore& service() {
    static LinuxCalendarStore* shared = new LinuxCalendarStore;  // one registry for the whole run
    return *shared;
}

const QString personalID = QStringLiteral("system-calendar");
const QString holidaysID = QStringLiteral("orvalie-test-holidays");

std::optional<CalendarStore::Calendar> calendarNamed(const QString& id) {
    for (const CalendarStore::Calendar& c : service().calendars())
        if (c.id == id)
            return c;
    return std::nullopt;
}

// The built-in calendar's title follows the session's language ("Personnel" in French).
QString personalTitle() {
    EXPECT_TRUE(QTest::qWaitFor([] { return calendarNamed(personalID).has_value(); }, deadlineMs));
    const auto personal = calendarNamed(personalID);
    return personal ? personal->title : QString();
}

// The shared store reads nothing before its registry has answered, once for the run.
bool answered() {
    return eventually([] { return service().access() == CalendarStore::Access::fullAccess; });
}

// The events of the day of `day` once the service has answered with some.
QList<CalendarSource::Event> eventsOf(const CalendarSource& source, double day) {
    QList<CalendarSource::Event> events;
    EXPECT_TRUE(eventually([&] {
        events = source.events(day);
        return !events.isEmpty();
    }));
    return events;
}

class CalendarServiceTest : public DayShellTest {
protected:
    void SetUp() override {
        DayShellTest::SetUp();
        ASSERT_TRUE(answered()) << service().unavailableReason().toStdString();
        settings.settings().setValue(QStringLiteral("showCalendarEvents"), true);
        settings.settings().setValue(QStringLiteral("holidayCountry"), QStringLiteral("fr"));
        holidays_ = std::make_unique<SystemHolidayCalendar>(&service());
        SystemHolidayCalendar::setShared(holidays_.get());
        builtInOnly_ = Holidays::builtInOnly;
        Holidays::builtInOnly = false;
    }
    void TearDown() override {
        Holidays::builtInOnly = builtInOnly_;
        SystemHolidayCalendar::setShared(nullptr);
        DayShellTest::TearDown();
    }
    static QStringList titles(const QList<CalendarSource::Event>& events) {
        QStringList out;
        for (const CalendarSource::Event& e : events)
            out.append(e.title);
        return out;
    }

    std::unique_ptr<SystemHolidayCalendar> holidays_;
    bool builtInOnly_ = true;
};

TEST_F(CalendarServiceTest, theSessionsRegistryGrantsAccess) {
    EXPECT_EQ(service().access(), CalendarStore::Access::fullAccess);
    EXPECT_TRUE(service().unavailableReason().isEmpty());
    ASSERT_TRUE(eventually([] { return calendarNamed(personalID) && calendarNamed(holidaysID); }));
    const auto personal = calendarNamed(personalID);
    EXPECT_TRUE(personal->allowsModifications);
    EXPECT_FALSE(personal->isBirthdays);
    const auto subscribed = calendarNamed(holidaysID);
    EXPECT_EQ(subscribed->title, QStringLiteral("Jours fériés en France"));
    EXPECT_FALSE(subscribed->allowsModifications) << "a subscription is read-only";
    EXPECT_TRUE(subscribed->address.startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(subscribed->address.endsWith(QStringLiteral("/holidays.ics")));
    // The registry's own calendar of the contacts' birthdays.
    ASSERT_TRUE(eventually([] { return calendarNamed(QStringLiteral("birthdays")).has_value(); }));
    EXPECT_TRUE(calendarNamed(QStringLiteral("birthdays"))->isBirthdays);
}

// Asked before its registry has answered, a store answers once it has: granted.
TEST_F(CalendarServiceTest, anAccessRequestIsAnsweredOnceTheRegistryHas) {
    LinuxCalendarStore store;
    std::optional<bool> answer;
    store.requestAccess([&](bool granted) { answer = granted; });
    ASSERT_TRUE(eventually([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(store.access(), CalendarStore::Access::fullAccess);
}

TEST_F(CalendarServiceTest, theEventsOfADayFromEveryCalendar) {
    CalendarSource source(&service());
    ASSERT_TRUE(source.authorized());
    QList<CalendarSource::Event> day;
    ASSERT_TRUE(eventually([&] {
        day = source.events(tuesday(12));
        return day.size() == 5;
    })) << titles(day).join(QStringLiteral(", ")).toStdString();
    // The all-day leave is left out, and so are the cancelled committee and the
    // workshop the user (the desktop's mail identity) declined, not the demo
    // someone else declined; New York's 09:00 is 15:00 in Paris; the release
    // running past midnight ends with the day.
    const QString personal = personalTitle();
    const QList<CalendarSource::Event> expected = {
        {QStringLiteral("single@orvalie.test"), QStringLiteral("Point client"), tuesday(10), tuesday(11),
         personal},
        {QStringLiteral("accepted@orvalie.test"), QStringLiteral("Démo client"), tuesday(14), tuesday(14, 30),
         personal},
        {QStringLiteral("newyork@orvalie.test"), QStringLiteral("Appel New York"), tuesday(15), tuesday(15, 30),
         personal},
        {QStringLiteral("weekly@orvalie.test"), QStringLiteral("Revue hebdo"), tuesday(16), tuesday(17),
         personal},
        {QStringLiteral("night@orvalie.test"), QStringLiteral("Mise en production"), tuesday(23), tuesday(0) + 86400,
         personal},
    };
    EXPECT_EQ(day, expected);

    const double wednesday = tuesday(12) + 86400;
    QList<CalendarSource::Event> next;
    ASSERT_TRUE(eventually([&] {
        next = source.events(wednesday);
        return !next.isEmpty();
    }));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0].id, QStringLiteral("night@orvalie.test")) << "the same event both days";
    EXPECT_EQ(next[0].start, tuesday(0) + 86400);
    EXPECT_EQ(next[0].end, tuesday(1) + 86400);

    // The weekly review recurs the Tuesday after, after the change to winter time.
    const double nextTuesday = parisCalendar().date(2026, 10, 27, 12);
    QList<CalendarSource::Event> week;
    ASSERT_TRUE(eventually([&] {
        week = source.events(nextTuesday);
        return !week.isEmpty();
    }));
    ASSERT_EQ(titles(week), QStringList{QStringLiteral("Revue hebdo")});
    EXPECT_EQ(week[0].start, parisCalendar().date(2026, 10, 27, 16));
    EXPECT_EQ(week[0].end, parisCalendar().date(2026, 10, 27, 17));
    // The Tuesday after, that one review is cancelled.
    QList<CalendarSource::Event> cancelled;
    ASSERT_TRUE(eventually([&] {
        cancelled = source.events(parisCalendar().date(2026, 11, 3, 12));
        return !cancelled.isEmpty();
    }));
    EXPECT_EQ(titles(cancelled), QStringList{QStringLiteral("Point d'étape")});

    // The calendars read are named for the settings, birthdays left out.
    EXPECT_TRUE(source.calendarTitles().contains(personal));
    EXPECT_TRUE(source.calendarTitles().contains(QStringLiteral("Jours fériés en France")));
}

// A meeting from 23:30 to 00:30 in Paris, written as desktop calendars write it
// (in its zone, with the zone's rules): its two parts, each on its own day, once.
TEST_F(CalendarServiceTest, aMeetingAcrossMidnightIsOnBothDaysOnce) {
    CalendarSource source(&service());
    const ProgramCalendar paris = parisCalendar();
    const QString personal = personalTitle();
    const QList<CalendarSource::Event> thursday = {
        {QStringLiteral("thursday@orvalie.test"), QStringLiteral("Point du jeudi"), paris.date(2026, 12, 17, 9),
         paris.date(2026, 12, 17, 10), personal},
        {QStringLiteral("on-call@orvalie.test"), QStringLiteral("Astreinte"), paris.date(2026, 12, 17, 23, 30),
         paris.date(2026, 12, 18), personal},
    };
    EXPECT_EQ(eventsOf(source, paris.date(2026, 12, 17, 12)), thursday);
    const QList<CalendarSource::Event> friday = {
        {QStringLiteral("on-call@orvalie.test"), QStringLiteral("Astreinte"), paris.date(2026, 12, 18),
         paris.date(2026, 12, 18, 0, 30), personal},
        {QStringLiteral("friday@orvalie.test"), QStringLiteral("Point du vendredi"), paris.date(2026, 12, 18, 9),
         paris.date(2026, 12, 18, 10), personal},
    };
    EXPECT_EQ(eventsOf(source, paris.date(2026, 12, 18, 12)), friday);
}

// Each user's whole process runs in their zone, as on their desktop: unless this
// process runs in `zone`, the current test runs again as a process of its own
// with TZ set, and only its outcome is checked here.
bool runsIn(const QByteArray& zone) {
    if (qgetenv("TZ") == zone)
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2")
                       .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    EXPECT_TRUE(process.waitForFinished(300000)) << zone.constData();
    EXPECT_EQ(process.exitCode(), 0) << zone.constData() << "\n" << process.readAll().toStdString();
    return false;
}

// Users far from Greenwich, whose meetings are written in their own zone. The
// service reads an instance's wall-clock time as if it were UTC: 17:00 in Tokyo
// (08:00 UTC) as 17:00 UTC, after the day's end (15:00 UTC); 06:30 in Los
// Angeles (14:30 UTC) as 06:30 UTC, before the day's start (08:00 UTC).
TEST(CalendarServiceFarFromGreenwich, theWholeDayIsShown) {
    struct Meeting {
        const char* id;
        const char* title;
        QTime start;
        QTime end;
    };
    const struct {
        QByteArray zone;
        QDate day;
        QList<Meeting> meetings;
    } users[] = {
        {"Asia/Tokyo",
         QDate(2026, 12, 10),
         {{"tokyo-morning@orvalie.test", "Point du matin", QTime(9, 0), QTime(9, 30)},
          {"tokyo-evening@orvalie.test", "Appel de fin de journée", QTime(17, 0), QTime(18, 0)}}},
        {"America/Los_Angeles",
         QDate(2026, 12, 11),
         {{"la-early@orvalie.test", "Point avec Paris", QTime(6, 30), QTime(7, 0)},
          {"la-noon@orvalie.test", "Déjeuner client", QTime(12, 0), QTime(13, 0)}}},
    };
    const QByteArray zone = qgetenv("TZ");
    const auto user = std::find_if(std::begin(users), std::end(users), [&](const auto& u) { return u.zone == zone; });
    if (user == std::end(users)) {
        for (const auto& u : users)
            runsIn(u.zone);
        return;
    }
    TemporarySettings settings;
    settings.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    const ProgramCalendar local = Format::calendar();
    ASSERT_EQ(local.timeZone().id(), zone);
    ASSERT_TRUE(answered()) << service().unavailableReason().toStdString();
    CalendarSource source(&service());
    const QString personal = personalTitle();
    const auto at = [&](QTime time) { return local.time(QDateTime(user->day, time, local.timeZone())); };
    QList<CalendarSource::Event> expected;
    for (const Meeting& m : user->meetings)
        expected.append({QString::fromLatin1(m.id), QString::fromUtf8(m.title), at(m.start), at(m.end), personal});
    EXPECT_EQ(eventsOf(source, at(QTime(12, 0))), expected);
}

// A day's meetings as the day page lists them, in Paris.
struct ParisMeeting {
    const char* id;
    const char* title;
    QDateTime start;
    QDateTime end;
};

void expectDays(const QList<std::pair<QDate, QList<ParisMeeting>>>& days) {
    TemporarySettings settings;
    settings.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    ASSERT_EQ(Format::calendar().timeZone().id(), QByteArray("Europe/Paris"));
    ASSERT_TRUE(answered()) << service().unavailableReason().toStdString();
    CalendarSource source(&service());
    const QString personal = personalTitle();
    for (const auto& [day, meetings] : days) {
        QList<CalendarSource::Event> expected;
        for (const ParisMeeting& m : meetings)
            expected.append({QString::fromLatin1(m.id), QString::fromUtf8(m.title), double(m.start.toSecsSinceEpoch()),
                             double(m.end.toSecsSinceEpoch()), personal});
        EXPECT_EQ(eventsOf(source, QDateTime(day, QTime(12, 0), QTimeZone("Europe/Paris")).toSecsSinceEpoch()),
                  expected)
            << day.toString(Qt::ISODate).toStdString();
    }
}

QDateTime paris(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone("Europe/Paris"));
}

// A weekly Monday 10:00 meeting, some of whose occurrences were moved: on 8 June
// to Friday 12 June, on 22 June to Thursday 18 June (its RECURRENCE-ID in UTC,
// as some servers write it), on 29 June to the Tuesday after. A day is read
// with a day more on each side; wherever the meeting went, it is no longer on
// the Monday, where the user could count it twice. Each Monday has a coffee at
// 09:00 that did not move.
TEST(CalendarServiceInParis, aMovedOccurrenceIsOnlyWhereItWasMovedTo) {
    if (!runsIn("Europe/Paris"))
        return;
    const auto coffee = [](int day) {
        return ParisMeeting{"team-coffee@orvalie.test", "Café d'équipe", paris(6, day, 9), paris(6, day, 9, 15)};
    };
    const auto meeting = [](int day, int hour) {
        return ParisMeeting{"client-weekly@orvalie.test", "Suivi client", paris(6, day, hour), paris(6, day, hour + 1)};
    };
    expectDays({
        {QDate(2026, 6, 8), {coffee(8)}},
        {QDate(2026, 6, 12), {meeting(12, 14)}},
        {QDate(2026, 6, 15), {coffee(15), meeting(15, 10)}},
        {QDate(2026, 6, 18), {meeting(18, 16)}},
        {QDate(2026, 6, 22), {coffee(22)}},
        {QDate(2026, 6, 29), {coffee(29)}},
        {QDate(2026, 6, 30), {meeting(30, 11)}},
    });
}

// Meetings across the nights the clocks change in Paris, written in its zone
// with its rules. The service ends an occurrence at the start's wall-clock time
// plus the true length: 01:30 to 03:30 on 25 October (three hours) would end at
// 04:30, a watch from Saturday 20:00 to Sunday 08:00 in March (eleven hours) at
// 07:00. An end given as a DURATION counts its hours in true time; a weekly one
// keeps its wall-clock times week after week.
TEST(CalendarServiceInParis, aMeetingAcrossAClockChangeEndsAtItsOwnEnd) {
    if (!runsIn("Europe/Paris"))
        return;
    const char* watch = "weekend-watch@orvalie.test";
    const char* watchTitle = "Astreinte du week-end";
    expectDays({
        {QDate(2026, 3, 28), {{watch, watchTitle, paris(3, 28, 20), paris(3, 29, 0)}}},
        {QDate(2026, 3, 29),
         {{watch, watchTitle, paris(3, 29, 0), paris(3, 29, 8)},
          // Three hours from 01:00 in winter time, the second week of the series.
          {"backup@orvalie.test", "Sauvegarde", paris(3, 29, 1), paris(3, 29, 5)},
          {"maintenance@orvalie.test", "Maintenance", paris(3, 29, 1, 30), paris(3, 29, 3, 30)}}},
        {QDate(2026, 4, 5), {{watch, watchTitle, paris(4, 5, 0), paris(4, 5, 8)}}},
        {QDate(2026, 10, 25),
         {{"inventory@orvalie.test", "Inventaire", paris(10, 25, 0, 30), paris(10, 25, 3, 30)},
          {"migration@orvalie.test", "Migration des serveurs", paris(10, 25, 1, 30), paris(10, 25, 3, 30)}}},
    });

    // Events of whole days, given with an end date or a duration, span their
    // days, the short one of March and the long one of October.
    const struct {
        const char* id;
        QDate from;
        QDate to;
    } allDay[] = {{"seminar@orvalie.test", QDate(2026, 3, 29), QDate(2026, 3, 30)},
                  {"offsite@orvalie.test", QDate(2026, 10, 24), QDate(2026, 10, 26)}};
    for (const auto& a : allDay) {
        const QTimeZone zone("Europe/Paris");
        QList<CalendarStore::Event> events;
        ASSERT_TRUE(eventually([&] {
            events = service().events(double(a.from.startOfDay(zone).toSecsSinceEpoch()),
                                      double(a.to.startOfDay(zone).toSecsSinceEpoch()));
            return !events.isEmpty();
        })) << a.id;
        const auto found = std::find_if(events.begin(), events.end(),
                                        [&](const CalendarStore::Event& e) { return e.id == QLatin1String(a.id); });
        ASSERT_NE(found, events.end()) << a.id;
        EXPECT_TRUE(found->allDay) << a.id;
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(found->start), zone), a.from.startOfDay(zone)) << a.id;
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(qint64(found->end), zone), a.to.startOfDay(zone)) << a.id;
    }
}

TEST_F(CalendarServiceTest, theSubscribedHolidayCalendarIsChosenOverTheRules) {
    SystemHolidayCalendar& reader = *holidays_;
    std::optional<HolidayList> year;
    // The detection is made again each time the store has read more.
    ASSERT_TRUE(eventually([&] {
        year = reader.holidays(2026);
        return year.has_value();
    }));
    const HolidayList expected = {{QDate(2026, 1, 1), QStringLiteral("Jour de l'an")},
                                  {QDate(2026, 11, 1), QStringLiteral("La Toussaint")},
                                  {QDate(2026, 12, 25), QStringLiteral("Noël")}};
    EXPECT_EQ(*year, expected) << "Halloween is no day off";
    EXPECT_EQ(reader.detectedTitle(), QStringLiteral("Jours fériés en France"));
    EXPECT_EQ(reader.activeTitle(), QStringLiteral("Jours fériés en France"));
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 3) << "the reports' holidays come from the calendar";

    // The preference keeps its stored name; off, the built-in rules answer.
    settings.settings().setValue(QStringLiteral("holidaysFromMacCalendar"), false);
    EXPECT_FALSE(reader.holidays(2026));
    EXPECT_EQ(reader.detectedTitle(), QStringLiteral("Jours fériés en France"));
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 11);
}

TEST_F(CalendarServiceTest, theSettingsCardNamesTheCalendarsAndOffersTheHolidayCalendar) {
    CalendarSource source(&service());
    ASSERT_TRUE(eventually([&] { return source.calendarTitles().contains(QStringLiteral("Jours fériés en France")); }));
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    auto* toggle = card->findChild<DescribedToggle*>(QStringLiteral("showCalendarEvents"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->help().contains(QStringLiteral("«\u00a0%1\u00a0»").arg(personalTitle())))
        << toggle->help().toStdString();
    ASSERT_TRUE(eventually([&] {
        return card->findChild<DescribedToggle*>(QStringLiteral("holidaysFromMacCalendar")) != nullptr;
    }));
    ASSERT_TRUE(eventually([&] {
        return card->findChild<KitLabel*>(QStringLiteral("holidaySource"))->text().contains(QStringLiteral("Jours fériés en France"));
    }));
}

TEST_F(CalendarServiceTest, theDayPageShowsTheEventsAndCountsOneForAProject) {
    const std::int64_t acme = project(QStringLiteral("Acme"), true);
    CalendarSource source(&service());
    services.calendar = &source;
    DayView view(services);
    view.setDay(tuesday(12));
    view.resize(1120, 1400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The page asks once; the card comes when the service has answered.
    ASSERT_TRUE(eventually([&] { return view.eventsCard() && view.eventsCard()->events().size() == 5; }));
    EventsCard* card = view.eventsCard();
    EXPECT_EQ(card->events().front().title, QStringLiteral("Point client"));
    MenuFace* menu = card->countMenu(0);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isEnabled()) << "a past day's meeting is over";
    QTest::mouseClick(menu, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return menu->menu()->isVisible(); }));
    QAction* entry = nullptr;
    for (QAction* a : menu->menu()->actions())
        if (a->text() == QStringLiteral("Acme"))
            entry = a;
    ASSERT_TRUE(entry);
    entry->trigger();
    menu->menu()->close();
    ASSERT_TRUE(eventually([&] { return view.rows().size() == 1; }));
    const Block block = view.rows().front()->block();
    EXPECT_EQ(block.items.front().project->id, acme);
    EXPECT_EQ(block.start(), tuesday(10));
    EXPECT_EQ(block.end(), tuesday(11));
}

// Every process of the service, ended at once as by a crash: those that own
// one of its names on the bus.
void killTheService() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const auto names = [bus] {
        QStringList out;
        for (const QString& name : bus->registeredServiceNames().value())
            if (name.startsWith(QStringLiteral("org.gnome.evolution.dataserver.")))
                out.append(name);
        return out;
    };
    for (const QString& name : names())
        if (const uint pid = bus->servicePid(name).value())
            ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(eventually([&] { return names().isEmpty(); })) << names().join(QStringLiteral(", ")).toStdString();
}

// Adds a meeting to the personal calendar through a client of the test's own,
// which starts the service again.
void addMeeting(const char* event) {
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    ASSERT_TRUE(registry) << (error ? error->message : "");
    ESource* source = e_source_registry_ref_source(registry, "system-calendar");
    ASSERT_TRUE(source);
    EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 60, nullptr, &error);
    ASSERT_TRUE(client) << (error ? error->message : "");
    ICalComponent* component = i_cal_component_new_from_string(event);
    const bool created = e_cal_client_create_object_sync(E_CAL_CLIENT(client), component, E_CAL_OPERATION_FLAG_NONE,
                                                         nullptr, nullptr, &error);
    EXPECT_TRUE(created) << (error ? error->message : "");
    g_clear_error(&error);
    g_object_unref(component);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
}

TEST_F(CalendarServiceTest, theServiceRestartedIsConnectedAgainAndReadAnew) {
    CalendarSource source(&service());
    const double day = parisCalendar().date(2026, 11, 17, 12);
    QList<CalendarSource::Event> events;
    ASSERT_TRUE(eventually([&] {
        events = source.events(day);
        return titles(events) == QStringList{QStringLiteral("Revue hebdo")};
    })) << titles(events).join(QStringLiteral(", ")).toStdString();

    killTheService();
    addMeeting("BEGIN:VEVENT\r\nUID:after-restart@orvalie.test\r\nDTSTAMP:20261001T000000Z\r\n"
               "DTSTART:20261117T090000Z\r\nDTEND:20261117T100000Z\r\nSUMMARY:Point après redémarrage\r\n"
               "END:VEVENT\r\n");
    ASSERT_TRUE(eventually([&] {
        events = source.events(day);
        return events.size() == 2;
    })) << titles(events).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(titles(events), (QStringList{QStringLiteral("Point après redémarrage"), QStringLiteral("Revue hebdo")}));
    EXPECT_TRUE(source.authorized());
}

}
