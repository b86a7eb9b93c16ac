#pragma once
#include "platform/WindowDetails.h"

#include <QHash>
#include <QList>
#include <utility>
#include <vector>

// Documents and Firefox tabs by window title. Answers come later on the main
// thread, as the real ones do; with `hold` they wait for release().
class FakeWindowDetails final : public WindowDetails {
public:
    void document(qint64 pid, const QString& title, Answer answer) override {
        documentsAsked.append({pid, title});
        reply(std::move(answer), find(documents, title));
    }
    void firefoxTab(qint64 pid, const QString& title, Answer answer) override {
        tabsAsked.append({pid, title});
        reply(std::move(answer), find(tabs, title));
    }
    FirefoxSessions firefoxSessions() override { return sessions; }
    // Answers every held request now, oldest first.
    void release() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& [answer, value] : held)
            answer(value);
    }

    QHash<QString, QString> documents;  // window title → path
    QHash<QString, QString> tabs;       // window title → address
    QList<std::pair<qint64, QString>> documentsAsked;
    QList<std::pair<qint64, QString>> tabsAsked;
    FirefoxSessions sessions;
    bool hold = false;

private:
    static std::optional<QString> find(const QHash<QString, QString>& table, const QString& title) {
        const auto it = table.constFind(title);
        return it == table.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void reply(Answer answer, std::optional<QString> value) {
        if (hold)
            held_.emplace_back(std::move(answer), std::move(value));
        else
            answerLater(std::move(answer), std::move(value));
    }
    std::vector<std::pair<Answer, std::optional<QString>>> held_;
};
