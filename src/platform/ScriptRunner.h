#pragma once
#include <QString>
#include <functional>
#include <optional>

// What a script sent to another application gave back.
struct ScriptResult {
    std::optional<QString> text;   // the answer's text value
    std::optional<QString> error;  // the error information, when there was one
    bool refused = false;          // the scripting component would not take the text

    bool operator==(const ScriptResult&) const = default;
};

// Runs scripts against other applications, one at a time, off the main thread.
class ScriptRunner {
public:
    using Completion = std::function<void(const ScriptResult&)>;
    virtual ~ScriptRunner() = default;

    // False where applications cannot be scripted at all; run() then answers
    // with an error.
    virtual bool isAvailable() const = 0;
    // Queues the script; the completion runs later on the main thread, never
    // inside run(), and completions come back in the order scripts were queued.
    virtual void run(const QString& script, Completion completion) = 0;
};
