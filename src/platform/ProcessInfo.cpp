#include "platform/ProcessInfo.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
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

std::optional<ProcessStat> ProcessInfo::process(qint64 pid) {
    for (const ProcessStat& p : processes())
        if (p.pid == pid)
            return p;
    return std::nullopt;
}

std::optional<std::vector<qint64>> ProcessInfo::children(qint64 pid) {
    std::vector<qint64> out;
    for (const ProcessStat& p : processes())
        if (p.ppid == pid)
            out.push_back(p.pid);
    return out;
}

std::optional<QString> ProcessInfo::terminalDirectory(qint64 emulatorPid) {
    if (emulatorPid <= 0)
        return std::nullopt;
    const std::optional<std::vector<qint64>> direct = children(emulatorPid);
    if (!direct)
        return terminalDirectoryFromTable(emulatorPid);
    std::vector<ProcessStat> shells;
    std::set<quint64> ttys;
    for (qint64 pid : *direct)
        if (const std::optional<ProcessStat> p = process(pid); p && p->pseudoTerminal && p->ttyDevice != 0) {
            shells.push_back(*p);
            ttys.insert(p->ttyDevice);
        }
    if (ttys.size() != 1)
        return std::nullopt;
    const quint64 device = *ttys.begin();
    return foregroundDirectory(descendantsOnTty(shells, device), device);
}

std::vector<ProcessStat> ProcessInfo::descendantsOnTty(const std::vector<ProcessStat>& shells, quint64 device) {
    // The programs on that terminal descend from its shell; a process that
    // left the terminal takes its own descendants with it.
    constexpr std::size_t limit = 4096;
    std::vector<ProcessStat> onTerminal;
    std::vector<ProcessStat> pending = shells;
    std::set<qint64> seen;
    while (!pending.empty() && onTerminal.size() < limit) {
        const ProcessStat p = pending.back();
        pending.pop_back();
        if (p.ttyDevice != device || !seen.insert(p.pid).second)
            continue;
        onTerminal.push_back(p);
        if (const std::optional<std::vector<qint64>> next = children(p.pid))
            for (qint64 pid : *next)
                if (const std::optional<ProcessStat> child = process(pid))
                    pending.push_back(*child);
    }
    std::sort(onTerminal.begin(), onTerminal.end(), [](const ProcessStat& a, const ProcessStat& b) { return a.pid < b.pid; });
    return onTerminal;
}

std::vector<ProcessInfo::Terminal> ProcessInfo::terminals(qint64 emulatorPid) {
    std::vector<Terminal> out;
    if (emulatorPid <= 0)
        return out;
    // The shells and processes of each terminal the emulator holds: walked
    // down from its shells, or taken from the whole table where children
    // cannot be listed.
    std::map<quint64, std::vector<ProcessStat>> shells;
    std::map<quint64, std::vector<ProcessStat>> byTty;
    if (const std::optional<std::vector<qint64>> direct = children(emulatorPid)) {
        for (qint64 pid : *direct)
            if (const std::optional<ProcessStat> p = process(pid); p && p->pseudoTerminal && p->ttyDevice != 0)
                shells[p->ttyDevice].push_back(*p);
        for (const auto& [device, list] : shells)
            byTty[device] = descendantsOnTty(list, device);
    } else {
        const std::vector<ProcessStat> table = processes();
        for (const ProcessStat& p : table)
            if (p.ppid == emulatorPid && p.pseudoTerminal && p.ttyDevice != 0)
                shells[p.ttyDevice].push_back(p);
        for (const auto& [device, list] : shells)
            byTty[device] = onTty(table, device);
    }
    for (const auto& [device, onTerminal] : byTty) {
        if (onTerminal.empty())
            continue;
        Terminal t;
        t.device = device;
        for (const ProcessStat& p : shells[device])
            t.shells.push_back(p.pid);
        std::sort(t.shells.begin(), t.shells.end());
        // Every process of a terminal reports the same foreground group.
        const qint64 group = onTerminal.front().tpgid;
        for (const ProcessStat& p : onTerminal)
            if (group > 0 && p.pgrp == group)
                t.foreground.push_back(p.pid);
        std::sort(t.foreground.begin(), t.foreground.end());
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<qint64> ProcessInfo::foregroundPrograms(qint64 emulatorPid) {
    std::vector<qint64> out;
    for (const Terminal& t : terminals(emulatorPid))
        out.insert(out.end(), t.foreground.begin(), t.foreground.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<QString> ProcessInfo::terminalDirectoryFromTable(qint64 emulatorPid) {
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
