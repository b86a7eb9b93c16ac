#pragma once
#include <QProcess>
#include <QString>

// Starts a session bus of the test's own (dbus-daemon) and gives its address;
// empty when it did not start. The caller ends the process.
// With a configuration file, the bus is the one it describes instead of the
// system's session bus.
inline QString startPrivateBus(QProcess& daemon, const QString& config = {}) {
    daemon.start(QStringLiteral("dbus-daemon"),
                 {config.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--config-file=") + config,
                  QStringLiteral("--nofork"), QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(30000) || !daemon.waitForReadyRead(30000))
        return {};
    return QString::fromUtf8(daemon.readLine()).trimmed();
}
