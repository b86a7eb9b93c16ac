#pragma once

#include <QString>

#include <atomic>
#include <memory>

// Copies a database's write-ahead log into its file on a pool thread, away from
// the writer's thread. One copy runs at a time; a request while it runs has it
// copy once more, so the last writes are never left for a later commit.
class LogCopier {
public:
    // False when there is no application (and so no pool): nothing was asked.
    bool request(const QString& path);

private:
    struct State {
        std::atomic<bool> running{false};
        std::atomic<bool> again{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
