#pragma once
#include "storage/Project.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class Catalog;
class FocusController;
class ProjectStore;
class Workspace;
struct Block;
struct SpanTotals;
struct Classified;

// Answers the JSON-RPC messages the agent endpoint accepted: the handshake,
// "ping", the catalogue of the nine tools and their calls. Reads and writes go
// through the stores it was made with, on the main thread; the reads that can
// span the whole history (a summary's totals, a search, the time an assignment
// covers) run on worker threads with their own read-only connections when the
// endpoint asks, and the assignment then applied is written a slice at a time,
// so no call holds the main thread whatever its arguments. It
// keeps no state of its own between messages. Texts it composes follow
// L10n::language(); tool names and keys never change.
class MCPTools {
public:
    // The text returned to the assistant when a tool fails.
    struct ToolError {
        QString message;
        // What the failed call still has to say (a write that did not commit).
        std::optional<QJsonObject> details = std::nullopt;
    };

    // Without a focus controller start_focus reports that focus is not available.
    MCPTools(Workspace& workspace, ProjectStore& projects, Catalog& catalog, FocusController* focus);

    ~MCPTools();

    // The complete JSON-RPC response; none for a notification.
    std::optional<QJsonObject> handle(const QJsonObject& message);
    // The same response given to `reply` on this thread, always after this call
    // returns when a worker reads, at once otherwise. Every message is answered once.
    using Reply = std::function<void(const std::optional<QJsonObject>&)>;
    void handle(const QJsonObject& message, Reply reply);
    // Calls still reading on a worker thread or waiting to.
    int reading() const;
    // Calls that read at once, each on a thread of its own; the others wait their turn.
    static int readersAtOnce();
    // One tool's result; throws ToolError.
    QJsonObject call(const QString& name, const QJsonObject& arguments);

    // The nine tool definitions, in the language in force now.
    static QJsonArray definitions();
    static QString instructions();
    QString label(const Project& project) const;

    // A day written "yyyy-MM-dd" to its first instant; throws ToolError.
    static double parseDay(const QString& text);
    static QString dayText(double time);
    // An ISO 8601 date and time with its zone, or a local "yyyy-MM-ddTHH:mm[:ss]"
    // or "yyyy-MM-dd HH:mm"; throws ToolError.
    static double parseDateTime(const QString& text);
    // Whole minutes of a count of seconds, halves away from zero.
    static std::int64_t minutes(double seconds);
    // The name a block is shown under.
    static QString blockTitle(const Block& block);
    // The answer of an assignment stopped after `written` of `total` activities.
    static QString interruptedText(std::size_t written, std::size_t total);

    // Planned focus lengths and search spans from outside are bounded before use.
    static constexpr std::int64_t maxSearchDays = 36500;
    // A longer search text is refused: no title is that long, and SQLite's
    // pattern matching has its own bound.
    static constexpr int maxQueryLength = 1000;

private:
    QJsonObject summary(const QJsonObject& arguments);
    QJsonObject summaryOf(const SpanTotals& totals, double start, double end) const;
    QString searchQuery(const QJsonObject& arguments) const;
    std::pair<double, double> searchSpan(const QJsonObject& arguments) const;
    QJsonObject searchResult(const QJsonObject& arguments, const std::vector<Classified>& found) const;
    // What assign_time covers: activity ids within the last 400 days, or a range.
    struct Assignment {
        std::optional<Project> target;
        bool dryRun = true;
        std::optional<std::set<std::int64_t>> wanted;
        double from = 0;
        double to = 0;
    };
    Assignment assignment(const QJsonObject& arguments) const;
    // The non-idle items an assignment covers, counted where they were read.
    struct Tally {
        std::vector<std::int64_t> ids;
        double seconds = 0;
        std::vector<std::pair<Project, double>> byProject;  // id 0: no project
        static Tally of(const Assignment& a, const std::vector<Classified>& items);
    };
    // The answer before anything is written.
    QJsonObject impact(const Assignment& a, const Tally& tally) const;
    // impact(), then the write in one transaction (the answer given at once).
    QJsonObject assignTally(const Assignment& a, const Tally& tally);
    // The write a slice at a time from the event loop (the catalog's); `reply`
    // gets `answer` once the last slice committed.
    void applyInSlices(const QJsonValue& id, const Assignment& a, std::vector<std::int64_t> ids, QJsonObject answer,
                       const Reply& reply);
    // Starts the reads of a call on a worker; false when the call reads nothing
    // long (or reads no file) and is answered here.
    bool defer(const QJsonValue& id, const QString& name, const QJsonObject& arguments, const Reply& reply);
    // Reads on a worker thread; when readersAtOnce() are already reading, the
    // call waits its turn: fifty clients at once never make fifty threads
    // whose allocations and memory maps the main thread would wait behind.
    void runOnWorker(std::function<std::function<void()>()> work);
    void startWaiting();
    QJsonObject timeline(const QJsonObject& arguments);
    QJsonObject search(const QJsonObject& arguments);
    QJsonObject listProjects();
    QJsonObject describe(const Project& project) const;
    QJsonObject active() const;
    QJsonObject setActive(const QJsonObject& arguments);
    QJsonObject stopActive();
    QJsonObject assign(const QJsonObject& arguments);
    QJsonObject startFocus(const QJsonObject& arguments);
    std::pair<double, double> period(const QJsonObject& arguments) const;
    // The project an argument names; throws ToolError.
    Project findProject(const std::optional<QJsonValue>& value) const;
    static std::pair<double, double> range();

    Workspace& workspace_;
    ProjectStore& projects_;
    Catalog& catalog_;
    FocusController* focus_;
    // The answers of the workers come back through it; gone with the tools, so a
    // late answer is never delivered to them.
    std::unique_ptr<QObject> home_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::vector<QPointer<QThread>> workers_;
    std::deque<std::function<std::function<void()>()>> waiting_;
};
