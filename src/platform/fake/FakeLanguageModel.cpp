#include "platform/fake/FakeLanguageModel.h"

#include <QCoreApplication>
#include <QTimer>

class FakeLanguageModelSession final : public LanguageModelSession {
public:
    FakeLanguageModelSession(FakeLanguageModel& model, int number, QString instructions)
        : model_(model), number_(number), instructions_(std::move(instructions)) {}

    void respond(const QString& prompt, const AnswerForm& form, Completion done) override {
        FakeLanguageModel::Request request{number_, instructions_, prompt, form.maximumTokens, history_, form.choices};
        history_.append(prompt);
        model_.requests.push_back(request);
        const LanguageModelAnswer answer = model_.next(request);
        // Like a real model, the answer comes back on a later turn of the main loop.
        QTimer::singleShot(0, &context_, [done = std::move(done), answer] { done(answer); });
    }

private:
    FakeLanguageModel& model_;
    int number_;
    QString instructions_;
    QStringList history_;
    QObject context_;  // no answer once the conversation is gone
};

std::unique_ptr<LanguageModelSession> FakeLanguageModel::makeSession(const QString& instructions) {
    return std::make_unique<FakeLanguageModelSession>(*this, ++sessionsMade, instructions);
}

QStringList FakeLanguageModel::prompts() const {
    QStringList list;
    for (const Request& r : requests)
        list.append(r.prompt);
    return list;
}

LanguageModelAnswer FakeLanguageModel::next(const Request& request) {
    if (responder)
        return responder(request);
    if (script.empty())
        return LanguageModelAnswer::failure(QStringLiteral("aucune réponse prévue"));
    // Built from its parts: copying the whole answer out of the queue draws a
    // false "may be used uninitialized" from GCC 12.
    const LanguageModelAnswer& front = script.front();
    LanguageModelAnswer answer{std::nullopt, front.error};
    if (front.text)
        answer.text.emplace(*front.text);
    script.pop_front();
    return answer;
}
