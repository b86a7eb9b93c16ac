#pragma once
#include <QByteArray>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Waits until every child holding the pipe's write end has closed it (each
// does once it is ready), then closes the read end.
inline void waitUntilClosed(int readEnd) {
    char c;
    while (read(readEnd, &c, 1) > 0) {
    }
    close(readEnd);
}

// A child of this process on a pseudo-terminal of its own, in `folder`, as a
// shell in a terminal emulator; it sleeps until killed. Unless `command` is
// empty, it runs that command in the terminal's foreground as a shell runs a
// job: in a process group of its own that the terminal puts in front, on the
// terminal's input and output, with `environment` only. Returns the shell's
// pid (or -1), the terminal's master side in `master` and the job's pid in
// `job` (-1 when there is none).
inline pid_t startPtyJob(const QByteArray& folder, const std::vector<QByteArray>& command,
                         const std::vector<QByteArray>& environment, int& master, pid_t& job) {
    job = -1;
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    const winsize size{24, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    const QByteArray name = ptsname(master);
    // Everything the children use is made before they start.
    std::vector<char*> argv;
    for (const QByteArray& a : command)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const QByteArray& e : environment)
        envp.push_back(const_cast<char*>(e.constData()));
    envp.push_back(nullptr);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t shell = fork();
    if (shell == 0) {
        setsid();
        const int slave = open(name.constData(), O_RDWR);  // its controlling terminal
        if (slave < 0 || chdir(folder.constData()) != 0)
            _exit(1);
        pid_t child = -1;
        if (argv.front())
            child = fork();
        if (child == 0) {
            setpgid(0, 0);
            // Still in the background until this call: it must not stop it.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(slave, getpid());
            signal(SIGTTOU, SIG_DFL);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (child > 0)
            setpgid(child, child);
        (void)!write(ready[1], &child, sizeof child);
        close(ready[1]);
        for (;;)
            pause();
    }
    // The pipe closes once the shell has its terminal and folder, and the
    // job, if any, has started its program.
    close(ready[1]);
    pid_t started = -1;
    if (read(ready[0], &started, sizeof started) == ssize_t(sizeof started))
        job = started;
    waitUntilClosed(ready[0]);
    return shell;
}

inline pid_t startPtyShell(const QByteArray& folder, int& master) {
    pid_t job = -1;
    return startPtyJob(folder, {}, {}, master, job);
}
