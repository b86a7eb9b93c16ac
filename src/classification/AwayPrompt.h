#pragma once
#include "storage/Activity.h"
#include "storage/Project.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class AwayPrompt;
class ProjectStore;
class Workspace;

// What puts the question on screen: a small floating panel that does not take
// the keyboard, and a warning alert. The shell provides the real one.
class AwayPanel {
public:
    virtual ~AwayPanel() = default;
    // Shows a panel drawn from the prompt, over every window and workspace,
    // without activating the program.
    virtual void show(AwayPrompt& prompt) = 0;
    virtual void close() = 0;
    virtual bool isShown() const = 0;
    // A modal warning with a single default button, the program brought forward.
    virtual void alert(const QString& message, const QString& informative) = 0;
};

// Asks, right after a long absence or the end of a call, what that time was
// for; one answer counts it as manual time of a project. Lives on the main thread.
class AwayPrompt : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString name;  // the calling application
        double start = 0;
        double end = 0;
        bool operator==(const Call&) const = default;
    };

    AwayPrompt(Workspace& workspace, ProjectStore& projects, QObject* parent = nullptr);

    const std::optional<Activity>& away() const { return away_; }
    const std::optional<Call>& call() const { return call_; }
    void setAway(const std::optional<Activity>& away);
    void setCall(const std::optional<Call>& call);

    // Run before a call is counted: the shell splits the activity being recorded.
    std::function<void()> cutCurrent;
    // Not owned; without one nothing is shown.
    void setPanel(AwayPanel* panel) { panel_ = panel; }

    // An idle activity that has just ended: asked about when long enough.
    void offer(const Activity& idle);
    // A call that has just ended: asked about unless an absence waits for an answer.
    void offerCall(const QString& app, double start, double end);
    // The answer: the pending call or absence counted for the project (none:
    // without project); an alert when nothing could be written.
    void assign(const std::optional<Project>& project);
    // Hides the panel and forgets the question.
    void close();

    // At most 4: the active project, then this week's most used projects; never archived.
    std::vector<Project> suggestions() const;
    // Every project that is not archived, in the store's order.
    std::vector<Project> allProjects() const;
    // "Client › Projet", or the project's name alone.
    QString label(const Project& project) const;

    // The panel's title and detail line; no detail when nothing is pending.
    QString title() const;
    std::optional<QString> detail() const;

    // The `awayPromptMinutes` preference (10 when absent; below 1: never asked).
    static std::int64_t minimumMinutes();
    // The `callPrompt` preference (true when absent or not a boolean).
    static bool callsEnabled();

Q_SIGNALS:
    void changed();

private:
    void showPanel();
    void showFailure();

    std::optional<Activity> away_;
    std::optional<Call> call_;
    Workspace& workspace_;
    ProjectStore& projects_;
    AwayPanel* panel_ = nullptr;
};
