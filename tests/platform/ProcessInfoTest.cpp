#include "platform/fake/FakeServices.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "PtyShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ProcessStat proc(qint64 pid, qint64 ppid, qint64 pgrp, quint64 tty, qint64 tpgid, bool pts = true) {
    ProcessStat p;
    p.pid = pid;
    p.ppid = ppid;
    p.pgrp = pgrp;
    p.ttyDevice = tty;
    p.pseudoTerminal = pts && tty != 0;
    p.tpgid = tpgid;
    return p;
}

const quint64 pts3 = makedev(136, 3);
const quint64 pts4 = makedev(136, 4);

}

TEST(ProcStat, ParsesCommandsWithSpacesAndParentheses) {
    // tty_nr 34819 = major 136, minor 3: /dev/pts/3.
    const auto p = LinuxProcessInfo::parseStat("4242 (my (odd) prog) S 100 4242 100 34819 4300 4194304 0 0");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pid, 4242);
    EXPECT_EQ(p->command, QStringLiteral("my (odd) prog"));
    EXPECT_EQ(p->ppid, 100);
    EXPECT_EQ(p->pgrp, 4242);
    EXPECT_EQ(p->session, 100);
    EXPECT_EQ(p->ttyDevice, pts3);
    EXPECT_TRUE(p->pseudoTerminal);
    EXPECT_EQ(p->tpgid, 4300);
}

TEST(ProcStat, ProcessWithoutTerminal) {
    const auto p = LinuxProcessInfo::parseStat("1 (systemd) S 0 1 1 0 -1 4194560 0 0");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ttyDevice, 0u);
    EXPECT_FALSE(p->pseudoTerminal);
    EXPECT_EQ(p->tpgid, -1);
}

TEST(ProcStat, RejectsMalformedLines) {
    for (const char* text : {"", "garbage", "12 (x", "12 (x) S 1 2", "x (y) S 1 2 3 4 5", "12 (x) S a b c d e"})
        EXPECT_FALSE(LinuxProcessInfo::parseStat(text)) << text;
}

TEST(ProcStat, DecodesHighMinorNumbers) {
    // Minor 300 spills into bits 20-31 of tty_nr.
    const qint64 ttyNr = (136 << 8) | (300 & 0xff) | ((300 & ~0xff) << 12);
    EXPECT_EQ(LinuxProcessInfo::deviceFromTtyNr(ttyNr), makedev(136, 300));
    EXPECT_FALSE(LinuxProcessInfo::isPseudoTerminal(makedev(4, 1)));  // a virtual console
}

TEST(ProcStat, ReadsTheOwnProcess) {
    LinuxProcessInfo info;
    const auto self = info.process(getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->ppid, getppid());
    EXPECT_EQ(info.currentDirectory(getpid()), QDir::currentPath());
    EXPECT_FALSE(info.currentDirectory(0));
    EXPECT_FALSE(info.currentDirectory(999999999));
}

TEST(ProcStat, EnvironmentValues) {
    const char raw[] = "A=1\0GIO_LAUNCHED_DESKTOP_FILE=/x/y.desktop\0B=\0";
    const QByteArray env(raw, sizeof raw - 1);
    EXPECT_EQ(LinuxProcessInfo::environmentValue(env, "GIO_LAUNCHED_DESKTOP_FILE"), QByteArray("/x/y.desktop"));
    EXPECT_EQ(LinuxProcessInfo::environmentValue(env, "B"), QByteArray(""));
    EXPECT_FALSE(LinuxProcessInfo::environmentValue(env, "GIO"));
}

TEST(TerminalNames, OnlyTtyAndPtsNamesAreAccepted) {
    struct Case {
        const char* name;
        const char* path;  // nullptr: refused
    };
    const Case cases[] = {
        {"ttys003", "/dev/ttys003"},   {"/dev/ttys012", "/dev/ttys012"}, {"pts/4", "/dev/pts/4"},
        {"/dev/pts/17", "/dev/pts/17"}, {"  tty2\n", "/dev/tty2"},       {"", nullptr},
        {"../home/x", nullptr},         {"/dev/../etc/passwd", nullptr}, {"pts/../../etc", nullptr},
        {"tty", nullptr},               {"ttys 003", nullptr},           {"/etc/tty1", nullptr},
        {"pts/x", nullptr},             {"/dev/sda", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = ProcessInfo::terminalDevicePath(QString::fromUtf8(c.name));
        if (c.path)
            EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.name;
        else
            EXPECT_FALSE(path) << c.name;
    }
}

TEST(TerminalNames, ARegularFileIsNoTerminal) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tty1"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    LinuxProcessInfo info;
    EXPECT_FALSE(info.characterDevice(file));
    EXPECT_TRUE(info.characterDevice(QStringLiteral("/dev/null")));
}

TEST(ForegroundDirectory, LeaderThenGroupThenAnyProcess) {
    FakeProcessInfo info;
    // Shell 200 on pts/3 runs the foreground job led by 300 (with 301).
    info.table = {proc(200, 100, 200, pts3, 300), proc(300, 200, 300, pts3, 300), proc(301, 300, 300, pts3, 300),
                  proc(400, 100, 400, pts4, 400)};
    info.directories = {{200, QStringLiteral("/home/u")}, {300, QStringLiteral("/home/u/projet")},
                        {301, QStringLiteral("/tmp")}, {400, QStringLiteral("/srv")}};
    EXPECT_EQ(info.foregroundDirectory(pts3), QStringLiteral("/home/u/projet"));

    info.directories.erase(300);  // the leader cannot be inspected: the next member of its group
    EXPECT_EQ(info.foregroundDirectory(pts3), QStringLiteral("/tmp"));

    info.directories.erase(301);  // nobody of the group: any process on the terminal, lowest pid first
    EXPECT_EQ(info.foregroundDirectory(pts3), QStringLiteral("/home/u"));

    EXPECT_FALSE(info.foregroundDirectory(makedev(136, 9)));
    EXPECT_FALSE(info.foregroundDirectory(quint64{0}));
}

TEST(ForegroundDirectory, ByNameNeedsACharacterDevice) {
    FakeProcessInfo info;
    info.table = {proc(200, 100, 200, pts3, 200)};
    info.directories = {{200, QStringLiteral("/home/u")}};
    EXPECT_FALSE(info.foregroundDirectory(QStringLiteral("pts/3")));  // not a device
    info.devices = {{QStringLiteral("/dev/pts/3"), pts3}};
    EXPECT_EQ(info.foregroundDirectory(QStringLiteral("pts/3")), QStringLiteral("/home/u"));
    EXPECT_FALSE(info.foregroundDirectory(QStringLiteral("../pts/3")));
}

TEST(TerminalDirectory, OneTerminalGivesItsFolder) {
    FakeProcessInfo info;
    // Emulator 100 (no terminal of its own) with one shell.
    info.table = {proc(100, 1, 100, 0, -1), proc(200, 100, 200, pts3, 250), proc(250, 200, 250, pts3, 250)};
    info.directories = {{200, QStringLiteral("/home/u")}, {250, QStringLiteral("/home/u/src")}};
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/home/u/src"));
}

TEST(TerminalDirectory, SeveralTerminalsGiveNoGuess) {
    FakeProcessInfo info;
    info.table = {proc(100, 1, 100, 0, -1), proc(200, 100, 200, pts3, 200), proc(210, 100, 210, pts4, 210)};
    info.directories = {{200, QStringLiteral("/a")}, {210, QStringLiteral("/b")}};
    EXPECT_FALSE(info.terminalDirectory(100));
}

TEST(TerminalDirectory, ChildrenWithoutPtsDoNotCount) {
    FakeProcessInfo info;
    info.table = {proc(100, 1, 100, 0, -1), proc(150, 100, 150, makedev(4, 1), 150, false),
                  proc(200, 100, 200, pts3, 200)};
    info.directories = {{150, QStringLiteral("/console")}, {200, QStringLiteral("/a")}};
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/a"));
    EXPECT_FALSE(info.terminalDirectory(0));
    EXPECT_FALSE(info.terminalDirectory(999));
}

namespace {

// Processes that can be asked one by one; reading the whole table is counted.
class WalkableProcesses final : public ProcessInfo {
public:
    std::vector<ProcessStat> processes() override {
        ++tableReads;
        std::vector<ProcessStat> out;
        for (const auto& [pid, p] : table)
            out.push_back(p);
        return out;
    }
    std::optional<QString> currentDirectory(qint64 pid) override {
        const auto it = directories.find(pid);
        return it == directories.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    std::optional<quint64> characterDevice(const QString&) override { return std::nullopt; }
    std::optional<ProcessStat> process(qint64 pid) override {
        const auto it = table.find(pid);
        return it == table.end() ? std::nullopt : std::optional<ProcessStat>(it->second);
    }
    std::optional<std::vector<qint64>> children(qint64 pid) override {
        if (!childrenKnown)
            return std::nullopt;
        std::vector<qint64> out;
        for (const auto& [child, p] : table)
            if (p.ppid == pid)
                out.push_back(child);
        return out;
    }

    void add(const ProcessStat& p) { table[p.pid] = p; }
    std::map<qint64, ProcessStat> table;
    std::map<qint64, QString> directories;
    bool childrenKnown = true;
    int tableReads = 0;
};

}

TEST(TerminalDirectory, WalksDownFromTheEmulatorWithoutReadingTheTable) {
    WalkableProcesses info;
    // Emulator 100, shell 200 on pts/3 running the job 300 → 301; 500 left the
    // terminal for a session of its own; 900 is any other process.
    info.add(proc(100, 1, 100, 0, -1));
    info.add(proc(200, 100, 200, pts3, 300));
    info.add(proc(300, 200, 300, pts3, 300));
    info.add(proc(301, 300, 300, pts3, 300));
    info.add(proc(500, 200, 500, 0, -1));
    info.add(proc(900, 1, 900, pts4, 900));
    info.directories = {{200, QStringLiteral("/home/u")}, {300, QStringLiteral("/home/u/projet")},
                        {301, QStringLiteral("/tmp")}, {500, QStringLiteral("/daemon")}, {900, QStringLiteral("/srv")}};
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/home/u/projet"));
    info.directories.erase(300);
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/tmp"));
    info.directories.erase(301);
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/home/u"));
    EXPECT_EQ(info.tableReads, 0);

    // Where children cannot be listed, the whole table gives the same answer.
    info.childrenKnown = false;
    EXPECT_EQ(info.terminalDirectory(100), QStringLiteral("/home/u"));
    EXPECT_EQ(info.tableReads, 1);
}

TEST(TerminalDirectory, ForegroundProgramsOfEveryTerminalOfTheEmulator) {
    WalkableProcesses info;
    // Emulator 100: on pts/3 the shell 200 runs the job 300 → 301 in front and
    // 310 in the background; on pts/4 the shell 210 is itself in front.
    info.add(proc(100, 1, 100, 0, -1));
    info.add(proc(200, 100, 200, pts3, 300));
    info.add(proc(300, 200, 300, pts3, 300));
    info.add(proc(301, 300, 300, pts3, 300));
    info.add(proc(310, 200, 310, pts3, 300));
    info.add(proc(210, 100, 210, pts4, 210));
    info.add(proc(900, 1, 900, makedev(136, 5), 900));
    const std::vector<qint64> expected{210, 300, 301};
    // Each terminal with its shells, to tell by the title which one is in front.
    const std::vector<ProcessInfo::Terminal> terminals{{pts3, {200}, {300, 301}}, {pts4, {210}, {210}}};
    EXPECT_EQ(info.foregroundPrograms(100), expected);
    EXPECT_EQ(info.terminals(100), terminals);
    EXPECT_EQ(info.tableReads, 0);
    info.childrenKnown = false;
    EXPECT_EQ(info.foregroundPrograms(100), expected);
    EXPECT_EQ(info.terminals(100), terminals);
    // A program without terminals has none.
    info.childrenKnown = true;
    EXPECT_TRUE(info.foregroundPrograms(900).empty());
}

TEST(TerminalDirectory, ARealTerminalUnderThisProcess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath());
    int master = -1;
    const pid_t shell = startPtyShell(folder, master);
    ASSERT_GT(shell, 0);

    LinuxProcessInfo info;
    const auto children = info.children(getpid());
    ASSERT_TRUE(children);  // every kernel this runs on lists children
    EXPECT_NE(std::find(children->begin(), children->end(), qint64(shell)), children->end());
    EXPECT_EQ(info.terminalDirectory(getpid()), QFile::decodeName(folder));
    EXPECT_EQ(info.terminalDirectoryFromTable(getpid()), QFile::decodeName(folder));
    EXPECT_EQ(info.children(999999999), std::vector<qint64>{});

    kill(shell, SIGKILL);
    waitpid(shell, nullptr, 0);
    close(master);
}
