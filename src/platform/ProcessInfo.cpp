#include "platform/ProcessInfo.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace {
std::vector<ProcessStat> onTty(const std::vector<ProcessStat>& table, quint64 device) {
    std::vector<ProcessStat> out;
    if (device == 0)
        return out;
    for (const ProcessStat& p : table)
        if (p.ttyDevice == device)
            out.push_back(p);
    return out;
}
}

std::vector<ProcessStat> ProcessInfo::processesOnTty(quint64 device) {
    return device == 0 ? std::vector<ProcessStat>{} : onTty(processes(), device);
}

std::optional<QString> ProcessInfo::foregroundDirectory(quint64 device) {
    if (device == 0)
        return std::nullopt;
    return foregroundDirectory(processes(), device);
}

std::optional<QString> ProcessInfo::foregroundDirectory(const std::vector<ProcessStat>& table, quint64 device) {
    const std::vector<ProcessStat> records = onTty(table, device);
    if (records.empty())
        return std::nullopt;
    const qint64 group = records.front().tpgid;

    std::vector<qint64> candidates;
    for (const ProcessStat& p : records)
        if (p.pid == group)
            candidates.push_back(p.pid);
    for (const ProcessStat& p : records)
        if (p.pgrp == group)
            candidates.push_back(p.pid);
    std::vector<qint64> all;
    for (const ProcessStat& p : records)
        all.push_back(p.pid);
    std::sort(all.begin(), all.end());
    candidates.insert(candidates.end(), all.begin(), all.end());

    for (qint64 pid : candidates) {
        const std::optional<QString> dir = currentDirectory(pid);
        if (dir && !dir->isEmpty())
            return dir;
    }
    return std::nullopt;
}

std::optional<QString> ProcessInfo::foregroundDirectory(const QString& ttyName) {
    const std::optional<QString> path = terminalDevicePath(ttyName);
    if (!path)
        return std::nullopt;
    const std::optional<quint64> device = characterDevice(*path);
    if (!device || *device == 0)
        return std::nullopt;
    return foregroundDirectory(*device);
}

std::optional<QString> ProcessInfo::terminalDirectory(qint64 emulatorPid) {
    if (emulatorPid <= 0)
        return std::nullopt;
    const std::vector<ProcessStat> table = processes();
    std::set<quint64> ttys;
    for (const ProcessStat& p : table)
        if (p.ppid == emulatorPid && p.pseudoTerminal && p.ttyDevice != 0)
            ttys.insert(p.ttyDevice);
    if (ttys.size() != 1)
        return std::nullopt;
    return foregroundDirectory(table, *ttys.begin());
}

std::optional<QString> ProcessInfo::terminalDevicePath(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^(?:/dev/)?(pts/[0-9]+|tty[A-Za-z0-9]+)$"));
    const QRegularExpressionMatch m = valid.match(name.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return QStringLiteral("/dev/") + m.captured(1);
}
