#pragma once
#include <QByteArray>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Waits until every child holding the pipe's write end has closed it (each
// does once it is ready), then closes the read end.
inline void waitUntilClosed(int readEnd) {
    char c;
    while (read(readEnd, &c, 1) > 0) {
    }
    close(readEnd);
}

// A child of this process on a pseudo-terminal of its own, in `folder`, as a
// shell in a terminal emulator; it sleeps until killed. Returns its pid (or -1)
// and the terminal's master side in `master`.
inline pid_t startPtyShell(const QByteArray& folder, int& master) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    const QByteArray name = ptsname(master);
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t shell = fork();
    if (shell == 0) {
        setsid();
        const int slave = open(name.constData(), O_RDWR);  // its controlling terminal
        if (slave < 0 || chdir(folder.constData()) != 0)
            _exit(1);
        close(ready[1]);
        for (;;)
            pause();
    }
    // The pipe closes once the child has its terminal and folder.
    close(ready[1]);
    waitUntilClosed(ready[0]);
    return shell;
}
