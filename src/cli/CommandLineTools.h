#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The developer command line, dispatched before any window exists.
namespace CommandLineTools {

// A tool gets the arguments that follow its option (the path of "--render-icon",
// the page, appearance and path of "--render-page", nothing otherwise) and
// returns the process's exit status.
using Tool = std::function<int(const QStringList& arguments)>;

// Only registered options are recognised; the others fall to the unknown-option rule.
void registerTool(const QString& option, Tool tool);
bool isRegistered(const QString& option);

struct Decision {
    enum class Action { startApplication, runTool, unknownOption };
    Action action = Action::startApplication;
    QString option;            // runTool: the option that runs
    QStringList toolArguments; // runTool: what follows it
    QString offending;         // unknownOption: the argument reported
    bool builtInHolidays = false;
};

// The dispatch rule alone: what the argument vector (program path first) asks for.
Decision decide(const QStringList& arguments, const std::function<bool(const QString&)>& registered);
Decision decide(const QStringList& arguments);

// Runs the chosen tool. Returns its exit status (2 for an unknown option), or
// none when the application must start.
std::optional<int> handle(const QStringList& arguments);

// The options of the fixed table, in order of precedence.
const QStringList& precedence();

// "--migrate".
int migrateReport();

}
