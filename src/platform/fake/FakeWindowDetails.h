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
    void firefoxTab(qint64 pid, const QString& title, Excluded, TabAnswer answer) override {
        tabsAsked.append({pid, title});
        const std::optional<QString> address = find(tabs, title);
        reply(std::move(answer), address ? QStringList{*address} : QStringList());
    }
    FirefoxSessions firefoxSessions() override { return sessions; }
    // Answers every held request now, oldest first.
    void release() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& answer : held)
            answer();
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
    template <class Completion, class Value>
    void reply(Completion answer, Value value) {
        if (hold)
            held_.emplace_back([answer = std::move(answer), value = std::move(value)] { answer(value); });
        else
            answerLater(std::move(answer), std::move(value));
    }
    std::vector<std::function<void()>> held_;
};
