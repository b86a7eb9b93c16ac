#include "app/OrvalieApp.h"

#include "app/AppController.h"
#include "app/AppLog.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TrayController.h"
#include "app/ui/VisualKit.h"
#include "platform/AppIdentity.h"
#include "storage/Database.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only an async-signal-safe write here; the quit runs on the main thread.
void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT (session end, kill, Ctrl-C) end the program through the
// same path as "Quitter", so the activity being recorded gets its true end.
void watchTermination(AppController& controller) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &controller);
    QObject::connect(notifier, &QSocketNotifier::activated, &controller, [&controller, notifier] {
        char byte = 0;
        [[maybe_unused]] auto read = ::read(signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        controller.requestQuit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}

namespace OrvalieApp {

int main(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalie"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::ownId));
    // Closing the last window leaves the program in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    const bool showWindow = !QApplication::arguments().contains(QStringLiteral("--no-window"));

    // An "orvalie:" link given to a new launch goes to the running copy, or is
    // carried out by this one once it has started.
    QString link;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (argument.startsWith(QLatin1String("orvalie:"), Qt::CaseInsensitive))
            link = argument;

    // One copy per identity and database: a second launch brings the first forward.
    SingleInstance instance(AppIdentity::running(), Database::defaultURL());
    if (instance.handOff(link)) {
        qCInfo(logApp, "Orvalie tourne déjà : sa fenêtre est ramenée au premier plan");
        return 0;
    }
    instance.listen();

    VisualKit::install();

    AppController controller(showWindow);
    QObject::connect(&instance, &SingleInstance::activationRequested, &controller, [&controller] { controller.showMain(); });
    QObject::connect(&instance, &SingleInstance::urlReceived, &controller, &AppController::handleUrl);

    TrayController tray(controller);
    controller.setTrayAvailable(tray.isAvailable());
    watchTermination(controller);
    // Any other way out closes the current activity too (a second close does nothing).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller, &AppController::closeCurrent);

    controller.launch();
    if (!link.isEmpty())
        controller.handleUrl(link);
    return app.exec();
}

}
