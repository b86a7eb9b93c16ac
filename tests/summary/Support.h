#pragma once
#include "classification/AIClassifier.h"
#include "platform/fake/FakeLanguageModel.h"
#include "storage/Classified.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Installs a scripted language model for the length of a test.
class ScriptedModel {
public:
    ScriptedModel() : previous_(&LanguageModel::shared()) { LanguageModel::setShared(&model); }
    ~ScriptedModel() { LanguageModel::setShared(previous_); }
    FakeLanguageModel model;

private:
    LanguageModel* previous_;
};

// Turns the event loop until `done` holds (generously bounded: a loaded machine
// may take seconds over the first request of a process).
inline bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs a classification and waits for its end.
inline void run(AIClassifier& classifier, const std::vector<Block>& blocks, Catalog& catalog) {
    bool ended = false;
    // Disconnected on return: the classifier runs again in the same test.
    QObject receiver;
    QObject::connect(&classifier, &AIClassifier::finished, &receiver, [&] { ended = true; });
    ASSERT_TRUE(classifier.classify(blocks, catalog));
    ASSERT_TRUE(waitFor([&] { return ended; }));
}

// Collects the critical messages of one logging category while it lives.
class CriticalLog {
public:
    explicit CriticalLog(const char* category);
    ~CriticalLog();
    QStringList messages;

private:
    QtMessageHandler previous_;
};

inline Classified item(std::int64_t id, const QString& app, double start, double end,
                       std::optional<QString> title = std::nullopt, std::optional<Category> category = std::nullopt,
                       std::optional<Project> project = std::nullopt, Activity::Kind kind = Activity::Kind::app) {
    Classified c;
    c.activity.id = id;
    c.activity.appName = app;
    c.activity.bundleID = QStringLiteral("org.example.") + app.toLower();
    c.activity.start = start;
    c.activity.end = end;
    c.activity.title = std::move(title);
    c.activity.kind = kind;
    c.category = std::move(category);
    c.project = std::move(project);
    return c;
}

inline Category category(std::int64_t id, const QString& name, bool distraction = false) {
    return Category{id, name, QStringLiteral("teal"), QStringLiteral("circle"), distraction};
}

inline Project project(std::int64_t id, const QString& name, std::optional<std::int64_t> client = std::nullopt) {
    Project p;
    p.id = id;
    p.name = name;
    p.clientID = client;
    return p;
}
