#pragma once
#include <QString>
#include <optional>
#include <vector>

// One process as the kernel describes it.
struct ProcessStat {
    qint64 pid = 0;
    qint64 ppid = 0;
    qint64 pgrp = 0;
    qint64 session = 0;
    quint64 ttyDevice = 0;      // device number of the controlling terminal; 0: none
    bool pseudoTerminal = false;  // that terminal is a pts
    qint64 tpgid = -1;          // foreground process group of that terminal; -1: none
    QString command;

    bool operator==(const ProcessStat&) const = default;
};

// Processes, their terminals and working directories. The primitives are
// virtual; the terminal folder look-ups are built on them once, here.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;

    // Every process this user can see, by ascending process id.
    virtual std::vector<ProcessStat> processes() = 0;
    // The working directory of a process; none when it does not exist or may
    // not be inspected.
    virtual std::optional<QString> currentDirectory(qint64 pid) = 0;
    // The device number of a character device; none for anything else
    // (a regular file would name no terminal at all).
    virtual std::optional<quint64> characterDevice(const QString& path) = 0;
    // One process; none when it does not exist. By default from processes().
    virtual std::optional<ProcessStat> process(qint64 pid);
    // The processes whose parent it is; none when the system cannot tell
    // without reading the whole table. By default from processes().
    virtual std::optional<std::vector<qint64>> children(qint64 pid);

    // The processes whose controlling terminal is that device, by ascending pid.
    std::vector<ProcessStat> processesOnTty(quint64 device);
    // The working directory of the program the user sees in that terminal: the
    // foreground group's leader, then its members, then any process on it.
    std::optional<QString> foregroundDirectory(quint64 device);
    // The same from a terminal's name ("ttys003", "/dev/pts/4"); names that are
    // not terminal names or not character devices give none.
    std::optional<QString> foregroundDirectory(const QString& ttyName);
    // The folder of the terminal emulator process shown in the front window:
    // its children holding a pts, then that terminal's foreground folder. An
    // emulator serving several terminals gives none: which one is in front is
    // not known, and a guess would record the wrong folder. Walks down from
    // the emulator, so its cost does not grow with the other processes.
    std::optional<QString> terminalDirectory(qint64 emulatorPid);
    // The same over the whole process table, where children cannot be listed.
    std::optional<QString> terminalDirectoryFromTable(qint64 emulatorPid);
    // One terminal an emulator process serves: the shells it started there
    // and the programs in its foreground (the editor run from a shell, or the
    // shell itself), each by ascending pid.
    struct Terminal {
        quint64 device = 0;
        std::vector<qint64> shells;
        std::vector<qint64> foreground;
        bool operator==(const Terminal&) const = default;
    };
    // Every terminal the emulator process serves, by device number. Which one
    // is in front is not known here: the caller tells by the window's title.
    std::vector<Terminal> terminals(qint64 emulatorPid);
    // The foreground programs of all of them, by ascending pid.
    std::vector<qint64> foregroundPrograms(qint64 emulatorPid);

    // "/dev/" + name for a tty or pts name (with or without "/dev/"); none for
    // anything else, ".." included.
    static std::optional<QString> terminalDevicePath(const QString& name);

private:
    // The processes on `device` that descend from `shells` (a process that left
    // the terminal takes its own descendants with it), by ascending pid.
    std::vector<ProcessStat> descendantsOnTty(const std::vector<ProcessStat>& shells, quint64 device);
    // The foreground folder of a device over a process table already read, so a
    // look-up on the tick reads /proc once.
    std::optional<QString> foregroundDirectory(const std::vector<ProcessStat>& table, quint64 device);
};
