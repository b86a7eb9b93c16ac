#include "platform/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef ORVALIE_BUILD_DIR
#define ORVALIE_BUILD_DIR ""
#endif

namespace AppIdentity {
namespace {
QString& forced() {
    static QString id;
    return id;
}

QString executableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists: read the link of this process.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
}

QString running() {
    if (!forced().isEmpty())
        return forced();
    const QString buildDir = QStringLiteral(ORVALIE_BUILD_DIR);
    if (!buildDir.isEmpty()) {
        const QString exe = QDir::cleanPath(executableDir());
        const QString build = QDir::cleanPath(buildDir);
        if (exe == build || exe.startsWith(build + QLatin1Char('/')))
            return QString::fromLatin1(developmentId);
    }
    return QString::fromLatin1(ownId);
}

bool isOwn() { return running() == QLatin1String(ownId); }

void overrideRunning(const QString& id) { forced() = id; }

namespace {
qint64 windowsPid = 0;
}

void setWindowsProcess(qint64 pid) { windowsPid = pid; }
qint64 windowsProcess() { return windowsPid; }

}
