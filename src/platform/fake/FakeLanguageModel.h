#pragma once
#include "platform/LanguageModel.h"

#include <QStringList>
#include <deque>
#include <vector>

// A scripted model: answers (or errors) are handed out in the order prompts
// arrive, and every request is recorded with its conversation.
class FakeLanguageModel final : public LanguageModel {
public:
    struct Request {
        int session = 0;  // 1 for the first conversation made, then 2, …
        QString instructions;
        QString prompt;
        int maximumTokens = 0;
        QStringList earlierPrompts;  // what this conversation was asked before
        QStringList choices;
    };

    Availability availability() const override { return state; }
    QStringList models() const override { return offered; }
    std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) override;

    void answer(const QString& text) { script.push_back(LanguageModelAnswer::success(text)); }
    void fail(const QString& error) { script.push_back(LanguageModelAnswer::failure(error)); }
    QStringList prompts() const;

    Availability state;
    // Used in order; an empty script answers with an error.
    std::deque<LanguageModelAnswer> script;
    // When set, decides every answer instead of the script.
    std::function<LanguageModelAnswer(const Request&)> responder;
    std::vector<Request> requests;
    QStringList offered;
    int sessionsMade = 0;

private:
    friend class FakeLanguageModelSession;
    LanguageModelAnswer next(const Request& request);
};
