#include "cli/views/InterfaceTools.h"

#include "cli/CommandLineTools.h"
#include "selfcheck/views/IconRenderer.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "selfcheck/views/ReportsCheck.h"

namespace InterfaceTools {

void registerAll() {
    using namespace CommandLineTools;
    registerTool(QStringLiteral("--render-icon"), [](const QStringList& a) { return IconRenderer::run(a.value(0)); });
    registerTool(QStringLiteral("--render-page"),
                 [](const QStringList& a) { return PreviewRenderer::run(a.value(0), a.value(1), a.value(2)); });
    // It draws the PDF statement, so it needs the offscreen application too.
    registerTool(QStringLiteral("--test-reports"), [](const QStringList&) { return testReports(); });
}

bool needsGui(const QString& option) {
    return option == QLatin1String("--render-icon") || option == QLatin1String("--render-page") ||
           option == QLatin1String("--test-reports");
}

}
