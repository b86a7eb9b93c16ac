#include "platform/linux/LinuxRelauncher.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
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

namespace {
// Alive unless gone or a zombie (ended, only waiting for its parent to notice).
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return false;
    const char state = text.at(close + 2);
    return state != 'Z' && state != 'X';
}
}

void LinuxRelauncher::waitForPredecessor(double limitSeconds) {
    bool ok = false;
    const qint64 pid = qEnvironmentVariable(predecessorVariable).toLongLong(&ok);
    qunsetenv(predecessorVariable);
    if (!ok || pid <= 0)
        return;
    QDeadlineTimer deadline(static_cast<qint64>(limitSeconds * 1000));
    while (running(pid) && !deadline.hasExpired())
        QThread::msleep(50);
}
