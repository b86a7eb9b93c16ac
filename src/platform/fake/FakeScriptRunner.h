#pragma once
#include "platform/ScriptRunner.h"

#include <QStringList>
#include <deque>

// Records every script and holds its completion until the test delivers it, so
// a test decides when a late answer arrives.
class FakeScriptRunner final : public ScriptRunner {
public:
    using Responder = std::function<ScriptResult(const QString& script)>;

    bool isAvailable() const override { return available; }
    void run(const QString& script, Completion completion) override;

    // Runs the oldest pending completion with the responder's answer; false when none.
    bool deliverNext();
    // Delivers every pending completion in order; returns how many ran.
    int deliverAll();
    int pending() const { return static_cast<int>(queue_.size()); }

    bool available = true;
    // The answer to each script; by default an error, as from an application that does not answer.
    Responder responder = [](const QString&) { return ScriptResult{std::nullopt, QStringLiteral("pas de réponse"), false}; };
    QStringList scripts;  // every script asked, in order

private:
    struct Pending {
        QString script;
        Completion completion;
    };
    std::deque<Pending> queue_;
};
