#include "app/OrvalieApp.h"

#include "app/AppController.h"
#include "app/AppLog.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TrayController.h"
#include "app/Updater.h"
#include "app/ui/VisualKit.h"
#include "capture/TextLimits.h"
#include "import/LegacyMigration.h"
#include "settings/Preferences.h"
#include "platform/AppIdentity.h"
#include "platform/Platform.h"
#include "storage/Database.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
// Set by the signal: the start-up, which runs before the event loop reads the
// pipe, looks at it between its steps.
volatile std::sig_atomic_t terminationAsked = 0;

// Only an async-signal-safe write here; the quit runs on the main thread.
void onTerminate(int) {
    terminationAsked = 1;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP (session end, kill, Ctrl-C, the terminal it was
// started from closed) end the program through the same path as "Quitter", so
// the activity being recorded gets its true end. The watch stays on: every
// signal asks again (a logout after an earlier kill).
void watchTermination(AppController& controller) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &controller);
    QObject::connect(notifier, &QSocketNotifier::activated, &controller, [&controller] {
        char bytes[64];
        [[maybe_unused]] auto read = ::read(signalPipe[1], bytes, sizeof bytes);
        controller.requestQuit();
    });
    controller.setTerminationPending([] { return terminationAsked != 0; });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Set while the program runs. Qt's X11 plugin calls exit() when its server
// goes away (a logout, a crashed server): the open activity is closed all the
// same, then the process ends at once, since the exit handlers and static
// destructors exit() would run next meet objects still in use (this run's,
// and Qt's on its dead connection, whose error handler calls exit() again)
// and corrupt the heap.
AppController* runningController = nullptr;

void endDuringRun() {
    AppController* controller = std::exchange(runningController, nullptr);
    if (!controller)
        return;
    controller->closeCurrent();
    std::fflush(nullptr);
    ::_exit(1);
}

// Exit handlers run last registered first: this one is registered once the
// start is over, and again when the window system is lost (Qt and its
// libraries may have registered others since).
void guardExit() { std::atexit(endDuringRun); }

struct DuringRun {
    explicit DuringRun(AppController& controller) {
        runningController = &controller;
        guardExit();
        QObject::connect(&Platform::shared().frontWindow(), &FrontWindow::availabilityChanged, &controller, [] {
            if (!Platform::shared().availability().available)
                guardExit();
        });
    }
    ~DuringRun() { runningController = nullptr; }
};

}

namespace OrvalieApp {

int main(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalie"));
    QApplication::setApplicationVersion(Updater::shortVersion());
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::ownId));
    // Closing the last window leaves the program in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    const bool showWindow = !QApplication::arguments().contains(QStringLiteral("--no-window"));

    // An "orvalie:" link given to a new launch goes to the running copy, or is
    // carried out by this one once it has started. It is sent as the command line
    // holds it (QApplication left only the arguments it did not take): decoded, an
    // invalid byte would become three and a link that fits would not.
    QByteArray link;
    for (int i = 1; i < argc; ++i)
        if (qstrnicmp(argv[i], "orvalie:", 8) == 0)
            link = argv[i];

    // One copy per identity and database: the lock decides, a second launch hands over and ends.
    SingleInstance instance(AppIdentity::running(), Database::defaultURL());
    switch (instance.claim(link)) {
    case SingleInstance::Claim::first: break;
    case SingleInstance::Claim::handedOver:
        // Say what the running copy was asked: a link is carried out there, and
        // only a plain launch brings its window forward. The link may come from
        // any web page: its control characters never reach the terminal.
        if (link.isEmpty()) {
            qCInfo(logApp, "Orvalie tourne déjà : sa fenêtre est ramenée au premier plan");
        } else if (!instance.refusal().isEmpty()) {
            // The running copy answers with the outcome: a refused link is a failure here too.
            qCCritical(logApp, "Orvalie tourne déjà : le lien %s est refusé (%s)",
                       qUtf8Printable(TextLimits::withoutControls(QString::fromUtf8(link))),
                       qUtf8Printable(TextLimits::withoutControls(instance.refusal())));
            return 1;
        } else {
            qCInfo(logApp, "Orvalie tourne déjà : le lien %s lui est transmis",
                   qUtf8Printable(TextLimits::withoutControls(QString::fromUtf8(link))));
        }
        return 0;
    case SingleInstance::Claim::tooLong:
        // Not repeated here: the link is what is too long.
        qCCritical(logApp, "Orvalie tourne déjà : le lien est refusé (%s)", qUtf8Printable(instance.refusal()));
        return 1;
    case SingleInstance::Claim::unanswered:
        qCCritical(logApp, "Orvalie tourne déjà pour ces données mais ne répond pas : cette copie s'arrête sans rien "
                           "enregistrer. Réessayez dans un instant.");
        return 1;
    case SingleInstance::Claim::unsafe:
        qCCritical(logApp, "Dossier d'exécution refusé (%s) : il doit être un dossier à vous, fermé aux autres (0700). "
                           "Orvalie s'arrête sans rien enregistrer.",
                   qUtf8Printable(instance.problem()));
        return 1;
    }
    // Windows of this process are Orvalie's, whatever the desktop says of them.
    AppIdentity::setWindowsProcess(QCoreApplication::applicationPid());
    // Only the copy that goes on to run copies the former product's data.
    LegacyMigration::runIfNeeded();
    Preferences::keepRegionalChoices();

    VisualKit::install();

    AppController controller(showWindow);
    watchTermination(controller);
    controller.catchApplicationQuit();

    // Every store exists before another launch can be served.
    controller.createStores();
    if (controller.quitting())
        return controller.exitStatus();
    QObject::connect(&instance, &SingleInstance::activationRequested, &controller, &AppController::activate);
    instance.setUrlHandler([&controller](const QString& url) { return controller.handleUrl(url); });
    instance.listen();

    TrayController tray(controller);
    controller.setTrayAvailable(tray.isAvailable());
    // Any other way out closes the current activity too (a second close does nothing).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller, &AppController::closeCurrent);

    controller.launch();
    if (!link.isEmpty())
        controller.handleUrl(QString::fromUtf8(link));
    const DuringRun duringRun(controller);
    // A quit during the start-up's alerts ended their loops; exec() would forget it.
    const int status = controller.quitting() ? controller.exitStatus() : app.exec();
    controller.closeCurrent();
    return controller.quitting() ? controller.exitStatus() : status;
}

}
