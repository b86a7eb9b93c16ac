#include "app/OrvalieApp.h"

#include "capture/ActivityTracker.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <memory>

namespace OrvalieApp {

int main(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalie"));
    QApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::ownId));
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(Database::defaultURL());
    } catch (const DatabaseError& e) {
        qCCritical(logDatabase, "Ouverture impossible : %s", qUtf8Printable(e.description()));
    }

    // Start-up order: the database, the activity store, then the recorder.
    std::unique_ptr<ActivityStore> activities;
    if (db) {
        activities = std::make_unique<ActivityStore>(*db);
        activities->refresh();
    }
    ActivityTracker tracker(activities.get());
    tracker.start();
    // The open activity ends at quit, with its true end.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&tracker] {
        tracker.close(Clock::shared().now());
        tracker.stopTimer();
    });

    QMainWindow window;
    if (!QApplication::arguments().contains(QStringLiteral("--no-window"))) {
        window.setWindowTitle(QStringLiteral("Orvalie"));
        window.setCentralWidget(new QLabel(QStringLiteral("Orvalie")));
        window.resize(900, 600);
        window.show();
        QApplication::setQuitOnLastWindowClosed(true);
    }
    return app.exec();
}

}
