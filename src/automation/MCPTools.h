#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

class Catalog;
class FocusController;
class ProjectStore;
class Workspace;
struct Block;
struct Project;

// Answers the JSON-RPC messages the agent endpoint accepted: the handshake,
// "ping", the catalogue of the nine tools and their calls. Reads and writes go
// through the stores it was made with, on the main thread; it keeps no state of
// its own between messages. Texts it composes follow L10n::language(); tool
// names and keys never change.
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

    // The complete JSON-RPC response; none for a notification.
    std::optional<QJsonObject> handle(const QJsonObject& message);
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

    // Planned focus lengths and search spans from outside are bounded before use.
    static constexpr std::int64_t maxSearchDays = 36500;

private:
    QJsonObject summary(const QJsonObject& arguments);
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
};
