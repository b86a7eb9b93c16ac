#include "app/AreaViews.h"
#include "app/OrvalieApp.h"
#include "cli/CommandLineTools.h"
#include "cli/CoreTools.h"
#include "cli/views/InterfaceTools.h"
#include "platform/ToolLogging.h"
#include "platform/linux/DisplayPlatform.h"
#include "platform/linux/GLibBuses.h"
#include "platform/linux/LinuxRelauncher.h"
#include "storage/Console.h"
#include "storage/L10n.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
// Runs inside the constructor of whichever application object the process makes
// (a tool's or the application's own), so every text after it is translated.
void installTranslations() {
    L10n::installTranslator();
    L10n::installQtTranslator();
}
}
Q_COREAPP_STARTUP_FUNCTION(installTranslations)

int main(int argc, char** argv) {
    keepRunningWhenABusCloses();
    Console::guardStandardStreams();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    CoreTools::registerAll();
    InterfaceTools::registerAll();
    AreaViews::registerAll();

    const auto decision = CommandLineTools::decide(arguments);
    if (decision.action != CommandLineTools::Decision::Action::startApplication) {
        // Tools run before any window exists; the ones that draw get an offscreen
        // application of their own, so they need no display.
        std::unique_ptr<QCoreApplication> app;
        ToolLogging::install(InterfaceTools::needsGui(decision.option));
        if (InterfaceTools::needsGui(decision.option)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The pictures keep their sizes whatever scaling the desktop asks for.
            for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
                qunsetenv(name);
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
            app = std::make_unique<QApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        if (auto status = CommandLineTools::handle(arguments))
            return *status;
    }

    // Qt aborts when none of the platforms it tries can start: the reason instead,
    // in the user's language, and a failure status.
    if (const auto refusals = DisplayPlatform::refusals(QProcessEnvironment::systemEnvironment(), arguments);
        !refusals.empty()) {
        const QCoreApplication app(argc, argv);
        Console::err(DisplayPlatform::explanation(refusals));
        return 1;
    }

    // A relaunched copy waits until the one it replaces has ended, before any data is touched.
    LinuxRelauncher::waitForPredecessor();
    return OrvalieApp::main(argc, argv);
}
