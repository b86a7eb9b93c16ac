#include "cli/CommandLineTools.h"

#include <gtest/gtest.h>

using CommandLineTools::Decision;
using Action = Decision::Action;

namespace {

bool everything(const QString&) { return true; }

struct Case {
    const char* name;
    QStringList args;  // without the program path
    Action action;
    QString option;  // runTool: the option; unknownOption: the offending argument
    QStringList toolArguments = {};
    bool builtInHolidays = false;
};

class Dispatch : public ::testing::TestWithParam<Case> {};

TEST_P(Dispatch, decides) {
    const Case& c = GetParam();
    const Decision d = CommandLineTools::decide(QStringList{QStringLiteral("/usr/bin/orvalie")} + c.args, everything);
    EXPECT_EQ(d.action, c.action);
    if (c.action == Action::runTool) {
        EXPECT_EQ(d.option, c.option);
        EXPECT_EQ(d.toolArguments, c.toolArguments);
    }
    if (c.action == Action::unknownOption) {
        EXPECT_EQ(d.offending, c.option);
    }
    EXPECT_EQ(d.builtInHolidays, c.builtInHolidays);
}

const QString icon = QStringLiteral("--render-icon");
const QString page = QStringLiteral("--render-page");

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        Case{"nothing", {}, Action::startApplication, {}},
        Case{"noWindow", {"--no-window"}, Action::startApplication, {}},
        Case{"plainWordsAndSingleDash", {"foo", "-NSDocumentRevisionsDebugMode", "YES"}, Action::startApplication, {}},
        Case{"migrate", {"--migrate"}, Action::runTool, "--migrate"},
        Case{"tableOrderBeatsPosition", {"--migrate", "--categories"}, Action::runTool, "--categories"},
        Case{"iconBeatsTable", {"--categories", "--render-icon", "x.png"}, Action::runTool, icon, {"x.png"}},
        Case{"iconLastIsIncomplete", {"--render-icon"}, Action::unknownOption, icon},
        Case{"incompleteIconFallsToTable", {"--migrate", "--render-icon"}, Action::runTool, "--migrate"},
        Case{"pageWithThreeValues", {"--render-page", "dashboard", "Dark", "out.png"}, Action::runTool, page,
             {"dashboard", "Dark", "out.png"}},
        Case{"pageWithTwoValues", {"--render-page", "dashboard", "dark"}, Action::unknownOption, page},
        Case{"unknownBeforeIncompletePage", {"--frob", "--render-page", "a", "b"}, Action::unknownOption, "--frob"},
        Case{"equalsIsNoOption", {"--migrate=x"}, Action::unknownOption, "--migrate=x"},
        Case{"caseSensitive", {"--Migrate"}, Action::unknownOption, "--Migrate"},
        Case{"unknownTestSetsHolidays", {"--test-bogus"}, Action::unknownOption, "--test-bogus", {}, true},
        Case{"rulesBeforeBilling", {"--test-billing", "--test-rules"}, Action::runTool, "--test-rules", {}, true},
        Case{"migrateWithTestArgument", {"--test-store", "--migrate"}, Action::runTool, "--migrate", {}, true},
        Case{"invoicing", {"--test-invoicing"}, Action::runTool, "--test-invoicing", {}, true},
        Case{"noWindowWithOption", {"--no-window", "--bench"}, Action::runTool, "--bench"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Dispatch, unregisteredOptionIsUnknown) {
    const auto onlyMigrate = [](const QString& o) { return o == QLatin1String("--migrate"); };
    const QStringList args{QStringLiteral("orvalie"), QStringLiteral("--test-focus")};
    const Decision d = CommandLineTools::decide(args, onlyMigrate);
    EXPECT_EQ(d.action, Action::unknownOption);
    EXPECT_EQ(d.offending, QStringLiteral("--test-focus"));

    const Decision m = CommandLineTools::decide(args + QStringList{QStringLiteral("--migrate")}, onlyMigrate);
    EXPECT_EQ(m.action, Action::runTool);
    EXPECT_EQ(m.option, QStringLiteral("--migrate"));
}

TEST(Dispatch, programPathIsNeverReported) {
    const Decision d = CommandLineTools::decide({QStringLiteral("--odd-program-path")}, everything);
    EXPECT_EQ(d.action, Action::startApplication);
}

TEST(Dispatch, precedenceTableIsComplete) {
    const QStringList& order = CommandLineTools::precedence();
    ASSERT_EQ(order.size(), 18);
    EXPECT_EQ(order.first(), QStringLiteral("--test-data"));
    EXPECT_EQ(order.indexOf(QStringLiteral("--test-capture2")) + 1, order.indexOf(QStringLiteral("--test-capture")));
    EXPECT_EQ(order.last(), QStringLiteral("--test-mcp"));
}

}  // namespace
