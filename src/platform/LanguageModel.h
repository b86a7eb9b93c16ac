#pragma once
#include "platform/Availability.h"

#include <QObject>
#include <QString>
#include <QStringList>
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

// What is asked of one answer.
struct AnswerForm {
    // At most this many tokens, under greedy sampling (no temperature: the same
    // conversation always gives the same answer).
    int maximumTokens = 0;
    // When not empty, the answer is one of these texts. A model that can be held
    // to a list is; any other answers freely and the caller checks.
    QStringList choices;
};

// One conversation with the model. It keeps its instructions and every exchange,
// so a second prompt sees the first one and its answer.
class LanguageModelSession {
public:
    using Completion = std::function<void(const LanguageModelAnswer&)>;
    virtual ~LanguageModelSession() = default;

    // The model works off the main thread; `done` runs later on the main thread,
    // never inside respond(), and never once the session is gone.
    virtual void respond(const QString& prompt, const AnswerForm& form, Completion done) = 0;
};

// A language model that runs on this computer: nothing sent to it leaves it.
class LanguageModel : public QObject {
    Q_OBJECT
public:
    ~LanguageModel() override = default;

    // Whether the model can be used now and, if not, why (a French text the
    // interface shows as it is). Cheap: a model that must look for itself
    // answers with what it last found and looks again when that has aged.
    virtual Availability availability() const = 0;
    // A fresh conversation that keeps `instructions`, without tools.
    virtual std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) = 0;
    // Looks for the model again now; changed() follows on a later turn.
    virtual void refresh();
    // The models the user may choose among; empty where there is no choice.
    virtual QStringList models() const { return {}; }

    // The model of the running program (the system's unless replaced).
    static LanguageModel& shared();
    // Replaces the shared model; nullptr restores the system's. Not owned.
    static void setShared(LanguageModel* model);

Q_SIGNALS:
    // A look for the model ended: its availability or its models may differ.
    void changed();
};
