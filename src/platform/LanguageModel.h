#pragma once
#include "platform/Availability.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One answer of a language model: its text, or the description of the error.
struct LanguageModelAnswer {
    std::optional<QString> text;
    QString error;  // meaningful when there is no text

    static LanguageModelAnswer success(const QString& text) { return {text, {}}; }
    static LanguageModelAnswer failure(const QString& error) { return {std::nullopt, error}; }
    bool ok() const { return text.has_value(); }
    bool operator==(const LanguageModelAnswer&) const = default;
};

// One conversation with the model. It keeps its instructions and every exchange,
// so a second prompt sees the first one and its answer.
class LanguageModelSession {
public:
    using Completion = std::function<void(const LanguageModelAnswer&)>;
    virtual ~LanguageModelSession() = default;

    // Asks for an answer of at most `maximumTokens` tokens under greedy sampling
    // (no temperature: the same conversation always gives the same answer). The
    // model works off the main thread; `done` runs later on the main thread, never
    // inside respond().
    virtual void respond(const QString& prompt, int maximumTokens, Completion done) = 0;
};

// A language model that runs on this computer: nothing sent to it leaves it.
class LanguageModel {
public:
    virtual ~LanguageModel() = default;

    // Whether the model can be used now and, if not, why (a French text the
    // interface shows as it is). Asked again at every call.
    virtual Availability availability() const = 0;
    // A fresh conversation that keeps `instructions`, without tools.
    virtual std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) = 0;

    // The model of the running program (the system's unless replaced).
    static LanguageModel& shared();
    // Replaces the shared model; nullptr restores the system's. Not owned.
    static void setShared(LanguageModel* model);
};
