#pragma once
#include "platform/ProcessInfo.h"

#include <QByteArray>

// Processes from /proc.
class LinuxProcessInfo final : public ProcessInfo {
public:
    explicit LinuxProcessInfo(QString procRoot = QStringLiteral("/proc")) : root_(std::move(procRoot)) {}

    std::vector<ProcessStat> processes() override;
    std::optional<QString> currentDirectory(qint64 pid) override;
    std::optional<quint64> characterDevice(const QString& path) override;
    std::optional<ProcessStat> process(qint64 pid) override;
    // From /proc/<pid>/task/<tid>/children of each thread; none when the
    // kernel does not offer those files.
    std::optional<std::vector<qint64>> children(qint64 pid) override;

    // One value of a process's environment; none when absent or unreadable.
    std::optional<QString> environmentValue(qint64 pid, const QByteArray& name) const;
    // The file name of the process's executable; none when it may not be read.
    std::optional<QString> executableName(qint64 pid) const;

    // A /proc/<pid>/stat line. The command sits between the first "(" and the
    // last ")" and may itself hold spaces and parentheses.
    static std::optional<ProcessStat> parseStat(const QByteArray& text);
    // The device number of the kernel's tty_nr field (major in bits 8-15,
    // minor in bits 0-7 and 20-31); 0 stays "no terminal".
    static quint64 deviceFromTtyNr(qint64 ttyNr);
    static bool isPseudoTerminal(quint64 device);
    // A value of a NUL-separated environment block.
    static std::optional<QByteArray> environmentValue(const QByteArray& environ, const QByteArray& name);

private:
    QString root_;
};
