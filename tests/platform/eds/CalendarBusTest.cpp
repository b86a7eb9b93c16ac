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
#include <future>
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
    ASSERT_TRUE(source.authorized()) << source.unavailableReason().toStdString();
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
        ASSERT_TRUE(source.authorized()) << "the registry can be started, as far as the bus knows";
        std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
        EXPECT_TRUE(store.calendars().isEmpty());
        EXPECT_TRUE(eventually([&] { return toggleOf(*card)->help() == notStarting; }))
            << c.script << ": " << toggleOf(*card)->help().toStdString();
        EXPECT_FALSE(toggleOf(*card)->isEnabled()) << c.script;
        EXPECT_FALSE(source.authorized()) << c.script;
    }
}

// Quitting while the registry is being started does not wait for it.
TEST_F(CalendarBusTest, quittingNeverWaitsForTheRegistry) {
    const QString started = dir_.filePath(QStringLiteral("started"));
    SessionBus bus(fakeRegistry(dir_, QStringLiteral("touch '%1'\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.2; done").arg(started)), false, 600000);
    ASSERT_FALSE(bus.start().isEmpty());
    auto store = std::make_unique<LinuxCalendarStore>();
    ASSERT_EQ(store->access(), CalendarStore::Access::fullAccess);
    store->calendars();
    ASSERT_TRUE(eventually([&] { return QFile::exists(started); }));
    std::future<void> ended = std::async(std::launch::async, [&] { store.reset(); });
    // The library alone would wait its whole 25 s for an answer.
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    bus.end();
    ended.wait();
}
