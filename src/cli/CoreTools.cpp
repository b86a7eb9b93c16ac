#include "cli/CoreTools.h"

#include "cli/CategoryListing.h"
#include "cli/CommandLineTools.h"
#include "selfcheck/BenchCheck.h"
#include "selfcheck/CaptureChecks.h"
#include "selfcheck/DataChecks.h"
#include "selfcheck/FocusCheck.h"
#include "selfcheck/HolidaysCheck.h"
#include "selfcheck/ImportChecks.h"
#include "selfcheck/InvoicingCheck.h"
#include "selfcheck/McpCheck.h"
#include "selfcheck/PricingCheck.h"
#include "selfcheck/RulesCheck.h"
#include "selfcheck/StoreCheck.h"
#include "selfcheck/SummaryCheck.h"
#include "selfcheck/SyncCheck.h"
#include "selfcheck/TimelineCheck.h"

namespace CoreTools {

void registerAll() {
    using namespace CommandLineTools;
    registerTool(QStringLiteral("--migrate"), [](const QStringList&) { return migrateReport(); });
    registerTool(QStringLiteral("--categories"), [](const QStringList&) { return CategoryListing::run(); });
    registerTool(QStringLiteral("--test-rules"), [](const QStringList&) { return testRules(); });
    registerTool(QStringLiteral("--bench"), [](const QStringList&) { return bench(); });
    registerTool(QStringLiteral("--test-billing"), [](const QStringList&) { return testBilling(); });
    registerTool(QStringLiteral("--test-store"), [](const QStringList&) { return testStore(); });
    registerTool(QStringLiteral("--test-summary"), [](const QStringList&) { return testSummary(); });
    registerTool(QStringLiteral("--test-holidays"), [](const QStringList&) { return testHolidays(); });
    registerTool(QStringLiteral("--test-focus"), [](const QStringList&) { return testFocus(); });
    registerTool(QStringLiteral("--test-capture"), [](const QStringList&) { return testCapture(); });
    registerTool(QStringLiteral("--test-capture2"), [](const QStringList&) { return testCapture2(); });
    registerTool(QStringLiteral("--test-invoicing"), [](const QStringList&) { return testInvoicing(); });
    registerTool(QStringLiteral("--test-mcp"), [](const QStringList&) { return testMCP(); });
    registerTool(QStringLiteral("--test-data"), [](const QStringList&) { return testData(); });
    registerTool(QStringLiteral("--test-import"), [](const QStringList&) { return testImport(); });
    registerTool(QStringLiteral("--test-timeline"), [](const QStringList&) { return testTimeline(); });
    registerTool(QStringLiteral("--test-sync"), [](const QStringList&) { return testSync(); });
}

}
