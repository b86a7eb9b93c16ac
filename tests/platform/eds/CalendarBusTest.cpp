// Run by calendar_service.sh --own-buses only: each test starts the session bus
// it needs, at an address of its own, in the user folders the script gives
// (the personal calendar holds calendar.ics), and ends it.
#include "focus/CalendarSource.h"
#include "platform/Settings.h"
#include "platform/linux/LinuxCalendarStore.h"
#include "settings/views/PreferenceCards.h"
#include "app/ui/Switch.h"

#include "LanguageScope.h"
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <chrono>
#include <future>
#include <optional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {

constexpr int deadlineMs = 120000;

template <typename Predicate>
bool eventually(Predicate predicate) {
    return QTest::qWaitFor(predicate, deadlineMs);
}

const QString noBus = QStringLiteral("Aucun bus de session ici\u202f: les calendriers du bureau ne sont pas lisibles.");
const QString notStarting = QStringLiteral(
    "Le service de calendriers (Evolution Data Server) ne démarre pas\u202f: aucun rendez-vous n'est affiché.");

// A session bus at a fixed address in a folder of the test's own: ended as by a
// logout (the daemon killed, and with it the services it started), it can be
// started again at the same address.
class SessionBus {
public:
    // `services` holds the bus's service files; with `system`, the system's
    // (Evolution Data Server's) are found too.
    SessionBus(const QString& services, bool system, int startTimeoutMs) {
        config_ = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                  "<auth>EXTERNAL</auth><servicedir>%2</servicedir>%3"
                                  "<limit name=\"service_start_timeout\">%4</limit>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(dir_.filePath(QStringLiteral("bus")), services,
                            system ? QStringLiteral("<standard_session_servicedirs/>") : QString())
                       .arg(startTimeoutMs)
                       .toUtf8());
    }
    ~SessionBus() { end(); }

    QString start() {
        daemon_ = std::make_unique<QProcess>();
        const QString address = startPrivateBus(*daemon_, config_);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        return address;
    }

    // The daemon stops answering anyone, as a hung one or one a loaded machine
    // starves does, and then answers again.
    void pause() { ::kill(pid_t(daemon_->processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(daemon_->processId()), SIGCONT); }

    // The daemon and every process that owned a name on it, at once.
    void end() {
        if (!daemon_)
            return;
        QList<uint> owners;
        {
            const QString name = QStringLiteral("calendar-bus-test");
            QDBusConnection bus =
                QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), name);
            if (bus.isConnected())
                for (const QString& owner : bus.interface()->registeredServiceNames().value())
                    if (!owner.startsWith(QLatin1Char(':')) && owner != QLatin1String("org.freedesktop.DBus"))
                        owners.append(bus.interface()->servicePid(owner).value());
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_->kill();
        daemon_->waitForFinished(10000);
        daemon_.reset();
        for (uint pid : owners)
            if (pid)
                ::kill(pid_t(pid), SIGKILL);
    }

private:
    QTemporaryDir dir_;
    QString config_;
    std::unique_ptr<QProcess> daemon_;
};

// The calendar registry's service file, running `script` instead of the service
// (one that waits does so until the bus that started it is gone).
QString fakeRegistry(const QTemporaryDir& dir, const QString& script) {
    const QString services = dir.filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    const QString program = dir.filePath(QStringLiteral("registry.sh"));
    QFile exec(program);
    EXPECT_TRUE(exec.open(QIODevice::WriteOnly));
    exec.write(("#!/bin/sh\n" + script + "\n").toUtf8());
    exec.close();
    exec.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile service(services + QStringLiteral("/org.gnome.evolution.dataserver.Sources5.service"));
    EXPECT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[D-BUS Service]\nName=org.gnome.evolution.dataserver.Sources5\nExec=%1\n")
                      .arg(program)
                      .toUtf8());
    return services;
}

// The registry's service file, starting a process that owns the registry's name
// and never answers a call: each one it receives is noted as a line of `calls`.
QString silentRegistry(const QTemporaryDir& dir, const QString& calls) {
    const QString owner = dir.filePath(QStringLiteral("silent_registry.py"));
    QFile file(owner);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(import sys
import gi
gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib

def keep(connection, message, incoming):
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        with open(sys.argv[1], 'a') as calls:
            calls.write(message.get_member() + '\n')
        return None
    return message

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.add_filter(keep)
Gio.bus_own_name_on_connection(bus, 'org.gnome.evolution.dataserver.Sources5', Gio.BusNameOwnerFlags.NONE,
                               None, None)
GLib.MainLoop().run()
)");
    file.close();
    return fakeRegistry(dir, QStringLiteral("exec /usr/bin/python3 '%1' '%2'").arg(owner, calls));
}

// The calls the registry's constructor made: one each.
int callsIn(const QString& calls) {
    QFile file(calls);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("GetManagedObjects\n")) : 0;
}

// A call to the silent registry lasts the library's 25 s from the moment it is
// sent, and the reader sends them one after the other, all after `since`: the
// n-th cannot end before since + n × 25 s, however slow the machine. Waits for a
// call still pending for at least 10 s more and answers when it can end, at the
// earliest.
std::optional<std::chrono::steady_clock::time_point> pendingCall(const QString& calls,
                                                                 std::chrono::steady_clock::time_point since) {
    using namespace std::chrono_literals;
    for (int seen = 1; seen <= 4; ++seen) {
        if (!eventually([&] { return callsIn(calls) >= seen; }))
            return std::nullopt;
        seen = callsIn(calls);
        const auto end = since + seen * 25s;
        if (std::chrono::steady_clock::now() + 10s < end)
            return end;
    }
    return std::nullopt;
}

const QString notAnswered = QStringLiteral(
    "Le service de calendriers (Evolution Data Server) n'a pas encore répondu\u202f: aucun rendez-vous n'est "
    "encore affiché.");
const QString notAnswering = QStringLiteral(
    "Le service de calendriers (Evolution Data Server) ne répond pas\u202f: aucun rendez-vous n'est affiché.");

class CalendarBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousAddress_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        settings_.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    }
    void TearDown() override { qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_); }

    static DescribedToggle* toggleOf(QWidget& card) {
        return card.findChild<DescribedToggle*>(QStringLiteral("showCalendarEvents"));
    }

    LanguageScope french_;
    TemporarySettings settings_;
    QByteArray previousAddress_;
    QTemporaryDir dir_;
};

}

// The session bus goes away under the running program (a logout, a bus tied to
// a display that is gone): the program goes on, the card says why no calendar
// is read, and the calendars come back with a new bus.
TEST_F(CalendarBusTest, theLostSessionBusEndsNothingAndCalendarsComeBackWithABus) {
    SessionBus bus(dir_.path(), true, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    LinuxCalendarStore store;
    store.setRetryInterval(100);
    CalendarSource source(&store);
    ASSERT_TRUE(eventually([&] { return source.authorized(); })) << source.unavailableReason().toStdString();
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    const double tuesday = QDateTime(QDate(2026, 10, 20), QTime(12, 0), QTimeZone("Europe/Paris")).toSecsSinceEpoch();
    ASSERT_TRUE(eventually([&] { return !source.events(tuesday).isEmpty(); }));
    EXPECT_TRUE(toggleOf(*card)->isEnabled());

    bus.end();
    ASSERT_TRUE(eventually([&] { return !source.authorized(); }));
    EXPECT_EQ(source.unavailableReason(), noBus);
    EXPECT_EQ(toggleOf(*card)->help(), noBus);
    EXPECT_FALSE(toggleOf(*card)->isEnabled());
    EXPECT_TRUE(source.events(tuesday).isEmpty());

    ASSERT_FALSE(bus.start().isEmpty());
    ASSERT_TRUE(eventually([&] { return source.authorized() && !source.events(tuesday).isEmpty(); }))
        << source.unavailableReason().toStdString();
    EXPECT_TRUE(toggleOf(*card)->isEnabled());
    EXPECT_NE(toggleOf(*card)->help(), noBus);
}

// A registry whose service fails at once, or never answers until the bus gives
// up on it: the card says the service does not start.
TEST_F(CalendarBusTest, aRegistryThatNeverStartsIsSaidOnTheCard) {
    const struct {
        const char* script;
        int startTimeoutMs;
    } cases[] = {{"exit 1", 120000}, {"while kill -0 $PPID 2>/dev/null; do sleep 0.2; done", 1000}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        SessionBus bus(fakeRegistry(dir, QString::fromUtf8(c.script)), false, c.startTimeoutMs);
        ASSERT_FALSE(bus.start().isEmpty());
        LinuxCalendarStore store;
        CalendarSource source(&store);
        EXPECT_FALSE(source.authorized()) << "not before the registry has answered";
        std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
        EXPECT_TRUE(store.calendars().isEmpty());
        EXPECT_TRUE(eventually([&] { return toggleOf(*card)->help() == notStarting; }))
            << c.script << ": " << toggleOf(*card)->help().toStdString();
        EXPECT_FALSE(toggleOf(*card)->isEnabled()) << c.script;
        EXPECT_FALSE(source.authorized()) << c.script;
    }
}

// The session bus does not answer for a while (its daemon hung, or starved on a
// loaded machine): asking whether calendars can be read, as the main window
// does on the program's main thread when it opens, answers at once that it is
// not known yet, whatever the bus does; once the bus answers again, the store
// follows it.
TEST_F(CalendarBusTest, aBusThatDoesNotAnswerHoldsUpNoAsker) {
    SessionBus bus(dir_.path(), true, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    bus.pause();
    LinuxCalendarStore store;
    auto asked = std::async(std::launch::async, [&] { return std::pair(store.access(), store.unavailableReason()); });
    // Until the bus answers again, a wait for it would never end.
    const bool answered = asked.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    bus.resume();
    const auto [access, reason] = asked.get();
    EXPECT_TRUE(answered) << "the store waited for the bus";
    EXPECT_EQ(access, CalendarStore::Access::notDetermined);
    EXPECT_EQ(reason.toStdString(), notAnswered.toStdString());
    EXPECT_TRUE(eventually([&] { return store.access() == CalendarStore::Access::fullAccess; }))
        << store.unavailableReason().toStdString();
}

// Nor does the store's end (the program quitting) wait for such a bus.
TEST_F(CalendarBusTest, quittingNeverWaitsForABusThatDoesNotAnswer) {
    SessionBus bus(dir_.path(), true, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    bus.pause();
    auto ended = std::async(std::launch::async, [] {
        LinuxCalendarStore store;
        return store.access();
    });
    const bool quick = ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    bus.resume();
    EXPECT_TRUE(quick) << "the store waited for the bus";
    EXPECT_EQ(ended.get(), CalendarStore::Access::notDetermined);
}

// Finding the bus may run D-Bus's launcher (the address "autolaunch:", or none
// under X11), which cancelling does not stop: the store's end does not wait for
// a launcher that takes its time.
TEST_F(CalendarBusTest, quittingNeverWaitsForTheBusLauncher) {
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    const QString started = dir_.filePath(QStringLiteral("started"));
    const QString release = dir_.filePath(QStringLiteral("release"));
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile launcher(bin + QStringLiteral("/dbus-launch"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nwhile [ ! -e '%2' ]; do sleep 0.1; done\nexit 1\n")
                       .arg(started, release)
                       .toUtf8());
    launcher.close();
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
    // The launcher is run only for an X display; it never reaches this one.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":97");

    auto store = std::make_unique<LinuxCalendarStore>();
    // Asked apart, so that a store waiting for the launcher fails the test rather than holding it.
    auto asked = std::async(std::launch::async, [&] { return store->access(); });
    const bool answered = asked.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const bool launched = eventually([&] { return QFile::exists(started); });
    std::future<void> ended;
    bool quick = false;
    if (answered) {
        ended = std::async(std::launch::async, [&] { store.reset(); });
        quick = ended.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    }
    QFile(release).open(QIODevice::WriteOnly);
    const CalendarStore::Access access = asked.get();
    if (ended.valid())
        ended.wait();
    else
        store.reset();
    qputenv("PATH", path);
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
    ASSERT_TRUE(launched) << "the launcher never ran";
    EXPECT_TRUE(answered) << "the store waited for the launcher when asked";
    EXPECT_EQ(access, CalendarStore::Access::notDetermined);
    EXPECT_TRUE(quick) << "the store waited for the launcher";

    // The process has one connection to its session bus, which every look waits
    // for while it is being made: once the launcher has given up, a new store
    // finds the bus.
    SessionBus bus(dir_.path(), true, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    LinuxCalendarStore next;
    next.setRetryInterval(100);
    EXPECT_TRUE(eventually([&] { return next.access() == CalendarStore::Access::fullAccess; }))
        << next.unavailableReason().toStdString();
}

// Quitting while the registry is being started does not wait for it.
TEST_F(CalendarBusTest, quittingNeverWaitsForTheRegistry) {
    const QString started = dir_.filePath(QStringLiteral("started"));
    SessionBus bus(fakeRegistry(dir_, QStringLiteral("touch '%1'\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.2; done").arg(started)), false, 600000);
    ASSERT_FALSE(bus.start().isEmpty());
    auto store = std::make_unique<LinuxCalendarStore>();
    EXPECT_EQ(store->access(), CalendarStore::Access::notDetermined) << "the registry is asked";
    ASSERT_TRUE(eventually([&] { return QFile::exists(started); }));
    std::future<void> ended = std::async(std::launch::async, [&] { store.reset(); });
    // The library alone would wait its whole 25 s for an answer.
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    bus.end();
    ended.wait();
}

// The registry's name is owned by a process that never answers (a hung service):
// the library's constructor waits 25 s for it, and again at each new try. Until
// the registry has answered, the card does not say calendars can be read; and
// the store ends without waiting for the call.
TEST_F(CalendarBusTest, aRegistryThatNeverAnswersIsNotSaidReadableNorWaitedFor) {
    const QString calls = dir_.filePath(QStringLiteral("calls"));
    SessionBus bus(silentRegistry(dir_, calls), false, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    const auto since = std::chrono::steady_clock::now();
    auto store = std::make_unique<LinuxCalendarStore>();
    auto source = std::make_unique<CalendarSource>(store.get());
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(source.get()));
    const auto callEnd = pendingCall(calls, since);
    ASSERT_TRUE(callEnd) << "the registry was never asked while the test could tell a wait: " << callsIn(calls);
    QCoreApplication::processEvents();
    EXPECT_EQ(int(store->access()), int(CalendarStore::Access::notDetermined));
    EXPECT_FALSE(source->authorized());
    EXPECT_FALSE(toggleOf(*card)->isEnabled());
    EXPECT_EQ(toggleOf(*card)->help().toStdString(), notAnswered.toStdString());
    EXPECT_TRUE(store->calendars().isEmpty());

    card.reset();
    source.reset();
    const auto stopping = std::chrono::steady_clock::now();
    store.reset();
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_TRUE(ended < *callEnd) << "the store took "
                                  << std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopping).count()
                                  << " ms to end: it waited for the call";
}

// Once the library's wait for that registry is over, the card says the service
// does not answer: it runs, it did start.
TEST_F(CalendarBusTest, aRegistryThatTimesOutIsSaidNotToAnswer) {
    const QString calls = dir_.filePath(QStringLiteral("calls"));
    SessionBus bus(silentRegistry(dir_, calls), false, 120000);
    ASSERT_FALSE(bus.start().isEmpty());
    LinuxCalendarStore store;
    CalendarSource source(&store);
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    ASSERT_TRUE(eventually([&] { return toggleOf(*card)->help() != notAnswered; }))
        << "the registry's call never ended: " << callsIn(calls);
    EXPECT_EQ(toggleOf(*card)->help().toStdString(), notAnswering.toStdString());
    EXPECT_EQ(store.access(), CalendarStore::Access::restricted);
    EXPECT_FALSE(toggleOf(*card)->isEnabled());
    EXPECT_GE(callsIn(calls), 1);
}

// The program ended by SIGTERM (a logout, a kill) in the same state: it ends at
// once, not when the call does. Run by CTest with --orvalie=<the program>.
TEST_F(CalendarBusTest, theProgramEndsAtOnceWhileTheRegistryNeverAnswers) {
    QString program;
    for (const QString& argument : QCoreApplication::arguments())
        if (argument.startsWith(QLatin1String("--orvalie=")))
            program = argument.mid(10);
    if (program.isEmpty())
        GTEST_SKIP() << "no --orvalie=<program> given";
    const QString calls = dir_.filePath(QStringLiteral("calls"));
    SessionBus bus(silentRegistry(dir_, calls), false, 120000);
    ASSERT_FALSE(bus.start().isEmpty());

    // A user of its own: preferences, data and runtime folder in the test's folder.
    QDir root(dir_.path());
    for (const char* folder : {"config/Orvalie", "data", "runtime"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile preferences(root.filePath(QStringLiteral("config/Orvalie/orvalie-dev.ini")));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write("[General]\nonboardingDone=true\nshowCalendarEvents=true\n");
    preferences.close();
    ASSERT_TRUE(QFile::copy(preferences.fileName(), root.filePath(QStringLiteral("config/Orvalie/orvalie.ini"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("ORVALIE_DB"), root.filePath(QStringLiteral("data/orvalie.sqlite")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    const auto since = std::chrono::steady_clock::now();
    // The day page shown, as its user had it, their events on.
    app.start(program, {QStringLiteral("orvalie://ouvrir?page=chronologie")});
    ASSERT_TRUE(app.waitForStarted(60000)) << app.errorString().toStdString();
    const auto callEnd = pendingCall(calls, since);
    ASSERT_TRUE(callEnd) << "the registry was never asked while the test could tell a wait: " << callsIn(calls)
                         << "\n" << app.readAll().toStdString();

    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(120000));
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_TRUE(ended < *callEnd) << "the program ended "
                                  << std::chrono::duration_cast<std::chrono::milliseconds>(ended - signalled).count()
                                  << " ms after SIGTERM, when the call did";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAll().toStdString();
}
