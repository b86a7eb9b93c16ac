#pragma once
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxProcessInfo.h"

#include <QElapsedTimer>
#include <functional>

// The two halves of a window's WM_CLASS.
struct WindowClass {
    QString instance;
    QString className;
    bool operator==(const WindowClass&) const = default;
};

// An application as the rest of the program names it.
struct ResolvedApp {
    std::optional<QString> appId;
    std::optional<QString> displayName;
    bool operator==(const ResolvedApp&) const = default;
};

// X11 gives a window no application id: this finds the desktop entry behind a
// window or a process and gives its id (or the known identifier of the
// built-in lists) and its name.
class AppResolver {
public:
    using Scanner = std::function<DesktopEntries()>;
    using Stamp = std::function<QString()>;
    explicit AppResolver(LinuxProcessInfo& processes, Scanner scanner = [] { return DesktopEntries::scan(); },
                         Stamp stamp = [] { return DesktopEntries::stamp(); });

    // Orvalie's own windows are Orvalie, under the identity it runs as, however it
    // was started (a relaunch has no desktop file behind it). Others:
    // The window's class against the entries' StartupWMClass, then against
    // their ids, then against the last part of reverse-DNS ids (all without
    // case), then against the entries' Exec programs (in lower case); then
    // the desktop file its process was launched from, then the
    // entry whose Exec program is the process's executable; otherwise the
    // class is the name (with a capital) and the id, or the instance is the
    // id where the class is the instance with other capitals. The id of the
    // same application under the built-in lists' identifier is that identifier.
    // A Wayland app id comes as both halves.
    ResolvedApp resolveWindow(const std::optional<WindowClass>& wmClass, qint64 pid);
    // A name given by another program (a desktop id, an executable name or path),
    // falling back to the process behind it.
    ResolvedApp resolveName(const QString& name, qint64 pid);
    ResolvedApp resolveProcess(qint64 pid);
    // The process behind an application id where the window system names none
    // (Wayland's app id): the one process of this user running the program of
    // that id's desktop entry (else the id itself as a program), the first of a
    // parent and its children; 0 when none or several unrelated ones do.
    qint64 processOf(const QString& appId);

    const DesktopEntries& entries();
    // The process whose windows are Orvalie's own (else the one the program marked
    // through AppIdentity::setWindowsProcess).
    void setOwnProcess(qint64 pid) { ownPid_ = pid; }
    // The entries are read again at the next look-up (a new install).
    void invalidate();

private:
    ResolvedApp fromEntry(const DesktopEntry& entry) const;
    ResolvedApp resolveWindowUncached(const std::optional<WindowClass>& wmClass, qint64 pid);
    const DesktopEntry* launchedEntry(qint64 pid);
    const DesktopEntry* entryForName(const QString& name);
    static const DesktopEntry* entryForClass(const DesktopEntries& all, const WindowClass& wmClass);
    // Reads the entries again when a look-up failed and they are not recent.
    bool refreshAfterMiss();

    LinuxProcessInfo& processes_;
    Scanner scanner_;
    Stamp stamp_;
    QString scannedStamp_;
    std::optional<DesktopEntries> entries_;
    QElapsedTimer age_;
    std::optional<DesktopEntry> launched_;  // an entry file outside the data folders
    // Windows already resolved, by class and process, until the entries are read again.
    QHash<QString, ResolvedApp> windows_;
    QElapsedTimer windowsAge_;
    std::optional<qint64> ownPid_;
};
