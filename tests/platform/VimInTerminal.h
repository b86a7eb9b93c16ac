#pragma once
#include "PtyShell.h"
#include "platform/linux/LinuxWindowDetails.h"

#include <QFile>
#include <QStringList>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// vim run from a shell in a terminal of this process, as a terminal emulator
// runs it; stopped at the end.
struct VimInTerminal {
    pid_t shell = -1;
    pid_t vim = -1;
    int master = -1;
    VimInTerminal(const QString& home, const QString& folder, const QStringList& arguments) {
        std::vector<QByteArray> command{QByteArrayLiteral("/usr/bin/vim")};
        for (const QString& a : arguments)
            command.push_back(QFile::encodeName(a));
        const std::vector<QByteArray> environment{"HOME=" + QFile::encodeName(home), "TERM=xterm", "PATH=/usr/bin:/bin",
                                                  "LANG=C.UTF-8"};
        shell = startPtyJob(QFile::encodeName(folder), command, environment, master, vim);
        if (master >= 0)
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~VimInTerminal() {
        if (vim > 0)
            kill(vim, SIGKILL);
        if (shell > 0) {
            kill(shell, SIGKILL);
            waitpid(shell, nullptr, 0);
        }
        if (master >= 0)
            close(master);
    }
    VimInTerminal(const VimInTerminal&) = delete;
    VimInTerminal& operator=(const VimInTerminal&) = delete;
    // What vim writes is read, so that it never waits on a full terminal.
    void drain() const {
        char buffer[4096];
        while (master >= 0 && read(master, buffer, sizeof buffer) > 0) {
        }
    }
    // Keys typed in the terminal, from normal mode.
    bool type(const QByteArray& keys) const {
        drain();
        const QByteArray all = "\x1b" + keys;
        return master >= 0 && write(master, all.constData(), all.size()) == all.size();
    }
    // Whether vim holds open a file whose name ends so.
    bool holds(const QString& ending) const {
        drain();
        for (const QString& f : LinuxWindowDetails::openFiles(QStringLiteral("/proc"), vim))
            if (f.endsWith(ending))
                return true;
        return false;
    }
};
