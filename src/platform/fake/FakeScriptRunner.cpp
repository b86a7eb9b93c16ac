#include "platform/fake/FakeScriptRunner.h"

void FakeScriptRunner::run(const QString& script, Completion completion) {
    scripts.append(script);
    queue_.push_back({script, std::move(completion)});
}

bool FakeScriptRunner::deliverNext() {
    if (queue_.empty())
        return false;
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    const ScriptResult result = responder ? responder(next.script) : ScriptResult{};
    if (next.completion)
        next.completion(result);
    return true;
}

int FakeScriptRunner::deliverAll() {
    int n = 0;
    while (deliverNext())
        ++n;
    return n;
}
