// CPU cost of finding the folder of the terminal in front, on a system with
// 100, 500 and 2 000 more processes (spawned here, asleep): over the whole
// process table (what a system without /proc/<pid>/task/<tid>/children needs)
// and walking down from the emulator. This program plays the emulator: one
// child of it holds a pseudo-terminal with a shell's folder.
// Run: build/tests/bench_terminal_folder
#include "../PtyShell.h"
#include "platform/linux/LinuxProcessInfo.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t shell = 0;
pid_t crowd = 0;
long crowdSize = -1;

void startShell() {
    int master = -1;
    shell = startPtyShell("/tmp", master);
    if (shell <= 0) {
        std::perror("pseudo-terminal");
        std::exit(1);
    }
}

// `n` sleeping processes under one parent that is no child of the emulator's terminal.
void setCrowd(long n) {
    if (n == crowdSize)
        return;
    if (crowd > 0) {
        kill(-crowd, SIGKILL);
        // The orphans come back to this process (a subreaper) and are reaped here.
        for (long reaped = 0; reaped < crowdSize;) {
            if (waitpid(-1, nullptr, 0) > 0)
                ++reaped;
            else if (errno != EINTR)
                break;
        }
    }
    int ready[2];
    if (pipe(ready) != 0)
        std::exit(1);
    crowd = fork();
    if (crowd == 0) {
        setsid();  // no terminal of its own, and one group to end them all
        close(ready[0]);
        for (long i = 1; i < n; ++i)
            if (fork() == 0) {
                close(ready[1]);
                for (;;)
                    pause();
            }
        close(ready[1]);
        for (;;)
            pause();
    }
    close(ready[1]);
    waitUntilClosed(ready[0]);
    crowdSize = n;
}

long processCount() {
    long n = 0;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        name.toLongLong(&ok);
        n += ok;
    }
    return n;
}

template <bool walk>
void TerminalFolder(benchmark::State& state) {
    setCrowd(state.range(0));
    LinuxProcessInfo info;
    const std::optional<QString> expected = QStringLiteral("/tmp");
    for (auto _ : state) {
        const std::optional<QString> dir = walk ? info.terminalDirectory(getpid()) : info.terminalDirectoryFromTable(getpid());
        if (dir != expected) {
            state.SkipWithError("wrong folder");
            break;
        }
        benchmark::DoNotOptimize(dir);
    }
    state.counters["processes"] = double(processCount());
}

}

BENCHMARK_TEMPLATE(TerminalFolder, false)->Name("WholeTable")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(TerminalFolder, true)->Name("FromTheEmulator")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    startShell();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (crowd > 0)
        kill(-crowd, SIGKILL);
    kill(shell, SIGKILL);
    return 0;
}
