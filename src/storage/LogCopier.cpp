#include "storage/LogCopier.h"

#include "storage/Database.h"

#include <QCoreApplication>
#include <QThreadPool>

bool LogCopier::request(const QString& path) {
    // Not once the program is going: the pool is waited for at its end.
    if (!QCoreApplication::instance())
        return false;
    state_->again = true;
    if (state_->running.exchange(true))
        return true;
    QThreadPool::globalInstance()->start([path, state = state_] {
        do {
            // Not copied now is left in the log; the connection's own checkpoints take it later.
            while (state->again.exchange(false))
                Database::checkpoint(path);
            state->running = false;
        } while (state->again && !state->running.exchange(true));
    });
    return true;
}
