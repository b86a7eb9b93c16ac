#include "platform/linux/AppResolver.h"

#include "platform/AppIdentity.h"
#include "platform/linux/KnownApps.h"

#include <QFileInfo>

namespace {
// A missing application is looked for again at most this often.
constexpr qint64 rescanAfterMs = 60 * 1000;
}

AppResolver::AppResolver(LinuxProcessInfo& processes, Scanner scanner, Stamp stamp)
    : processes_(processes), scanner_(std::move(scanner)), stamp_(std::move(stamp)) {}

const DesktopEntries& AppResolver::entries() {
    if (!entries_) {
        scannedStamp_ = stamp_ ? stamp_() : QString();
        entries_ = scanner_();
        age_.start();
    }
    return *entries_;
}

void AppResolver::invalidate() {
    entries_.reset();
    windows_.clear();
}

bool AppResolver::refreshAfterMiss() {
    if (entries_ && age_.isValid() && age_.elapsed() < rescanAfterMs)
        return false;
    // Reading every entry again costs far more than looking at the folders.
    if (entries_ && stamp_ && stamp_() == scannedStamp_) {
        age_.restart();
        return false;
    }
    invalidate();
    entries();
    return true;
}

ResolvedApp AppResolver::fromEntry(const DesktopEntry& entry) const {
    ResolvedApp app;
    app.appId = KnownApps::canonical(entry.id);
    app.displayName = entry.name.isEmpty() ? *app.appId : entry.name;
    return app;
}

const DesktopEntry* AppResolver::launchedEntry(qint64 pid) {
    // A launched program passes these on to its own children; only the process
    // that was launched itself may claim the entry.
    const auto launchedPid = processes_.environmentValue(pid, "GIO_LAUNCHED_DESKTOP_FILE_PID");
    if (!launchedPid || launchedPid->toLongLong() != pid)
        return nullptr;
    const auto file = processes_.environmentValue(pid, "GIO_LAUNCHED_DESKTOP_FILE");
    if (!file || !file->endsWith(QLatin1String(".desktop")))
        return nullptr;
    if (const DesktopEntry* e = entries().byFilePath(*file))
        return e;
    QString id = QFileInfo(*file).fileName();
    id.chop(8);
    launched_ = DesktopEntries::read(*file, id, QLocale());
    return launched_ ? &*launched_ : nullptr;
}

ResolvedApp AppResolver::resolveWindow(const std::optional<WindowClass>& wmClass, qint64 pid) {
    if (pid > 0 && pid == ownPid_.value_or(AppIdentity::windowsProcess()))
        return {AppIdentity::running(), QStringLiteral("Orvalie")};
    const QString key = wmClass ? wmClass->instance + QChar(0x1f) + wmClass->className + QChar(0x1f) + QString::number(pid)
                                : QStringLiteral("\x1f\x1f") + QString::number(pid);
    // Misses are remembered too, but only until the entries may be read again.
    if (!windowsAge_.isValid() || windowsAge_.elapsed() >= rescanAfterMs) {
        windows_.clear();
        windowsAge_.start();
    }
    if (const auto it = windows_.constFind(key); it != windows_.constEnd() && entries_)
        return *it;
    const ResolvedApp app = resolveWindowUncached(wmClass, pid);
    if (windows_.size() > 512)
        windows_.clear();
    windows_.insert(key, app);
    return app;
}

ResolvedApp AppResolver::resolveWindowUncached(const std::optional<WindowClass>& wmClass, qint64 pid) {
    std::optional<QString> executable;
    auto lookUp = [&]() -> const DesktopEntry* {
        if (wmClass)
            if (const DesktopEntry* e = entryForClass(entries(), *wmClass))
                return e;
        if (const DesktopEntry* e = launchedEntry(pid))
            return e;
        // The program the window's process runs, as an entry's Exec line names it.
        if (pid > 0) {
            if (!executable)
                executable = processes_.executableName(pid).value_or(QString());
            return entries().byExecutable(*executable);
        }
        return nullptr;
    };
    const DesktopEntry* entry = lookUp();
    if (!entry && refreshAfterMiss())
        entry = lookUp();
    if (entry)
        return fromEntry(*entry);
    if (wmClass) {
        const QString className = wmClass->className.isEmpty() ? wmClass->instance : wmClass->className;
        if (!className.isEmpty()) {
            // Toolkits name the instance after the program, as its Wayland app
            // id, and the class the same with a capital ("designer",
            // "Designer"): a program without an entry is then one application,
            // under one id and one name, in X11 and Wayland sessions alike.
            const bool sameProgram = wmClass->instance.compare(className, Qt::CaseInsensitive) == 0;
            QString name = className;
            name[0] = name[0].toUpper();
            return {KnownApps::canonical(sameProgram ? wmClass->instance : className), name};
        }
    }
    return {};
}

const DesktopEntry* AppResolver::entryForClass(const DesktopEntries& all, const WindowClass& wmClass) {
    const QString names[] = {wmClass.className, wmClass.instance};
    // The exact forms first, the class before the instance in each.
    for (const auto find : {&DesktopEntries::byStartupWMClass, &DesktopEntries::byId, &DesktopEntries::byIdSuffix})
        for (const QString& name : names)
            if (!name.isEmpty())
                if (const DesktopEntry* e = (all.*find)(name))
                    return e;
    // Toolkits name the class after the program ("Gnome-terminal"), even when
    // a server process draws the window.
    for (const QString& name : names)
        if (const DesktopEntry* e = all.byExecutable(name.toLower()))
            return e;
    return nullptr;
}

const DesktopEntry* AppResolver::entryForName(const QString& name) {
    const DesktopEntries& all = entries();
    if (const DesktopEntry* e = all.byId(name))
        return e;
    if (const DesktopEntry* e = all.byStartupWMClass(name))
        return e;
    return all.byExecutable(name);
}

ResolvedApp AppResolver::resolveName(const QString& given, qint64 pid) {
    QString name = given.trimmed();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    if (name.contains(QLatin1Char('/')))
        name = QFileInfo(name).fileName();
    if (!name.isEmpty()) {
        if (const DesktopEntry* e = entryForName(name))
            return fromEntry(*e);
        if (const auto known = KnownApps::knownId(name))
            return {*known, name};
    }
    if (pid > 0) {
        const ResolvedApp byProcess = resolveProcess(pid);
        if (byProcess.appId)
            return byProcess;
    }
    if (name.isEmpty())
        return {};
    return {name, name};
}

qint64 AppResolver::processOf(const QString& appId) {
    if (appId.isEmpty())
        return 0;
    const DesktopEntry* entry = entryForClass(entries(), WindowClass{appId, appId});
    const QString program = entry && !entry->execProgram.isEmpty() ? entry->execProgram : appId.toLower();
    // Another user's process never matches: its executable cannot be read.
    QHash<qint64, qint64> parents;
    for (const ProcessStat& p : processes_.processes())
        if (processes_.executableName(p.pid) == program)
            parents.insert(p.pid, p.ppid);
    qint64 found = 0;
    for (auto it = parents.constBegin(); it != parents.constEnd(); ++it) {
        if (parents.contains(*it))
            continue;  // a child of another match: the window belongs to the first
        if (found)
            return 0;
        found = it.key();
    }
    return found;
}

ResolvedApp AppResolver::resolveProcess(qint64 pid) {
    if (const auto exe = processes_.executableName(pid)) {
        if (const DesktopEntry* e = entryForName(*exe))
            return fromEntry(*e);
        if (const auto known = KnownApps::knownId(*exe))
            return {*known, *exe};
    }
    if (const DesktopEntry* e = launchedEntry(pid))
        return fromEntry(*e);
    return {};
}
