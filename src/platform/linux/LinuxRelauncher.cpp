#include "platform/linux/LinuxRelauncher.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

bool LinuxRelauncher::relaunch(const QStringList& arguments) {
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(predecessorVariable), QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(env);
    const bool started = process.startDetached();
    if (!started)
        qCCritical(logSettings, "Relance impossible : %s", qUtf8Printable(process.errorString()));
    return started;
}

void LinuxRelauncher::waitForPredecessor(double limitSeconds) {
    bool ok = false;
    const qint64 pid = qEnvironmentVariable(predecessorVariable).toLongLong(&ok);
    qunsetenv(predecessorVariable);
    if (!ok || pid <= 0)
        return;
    const QString proc = QStringLiteral("/proc/") + QString::number(pid);
    QDeadlineTimer deadline(static_cast<qint64>(limitSeconds * 1000));
    while (QFileInfo::exists(proc) && !deadline.hasExpired())
        QThread::msleep(50);
}
