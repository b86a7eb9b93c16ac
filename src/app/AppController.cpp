#include "app/AppController.h"

#include "automation/URLCommands.h"
#include "automation/views/QuickSwitcher.h"

#include "app/AppLog.h"
#include "app/AwayView.h"
#include "app/BreakView.h"
#include "app/MainWindow.h"
#include "app/Onboarding.h"
#include "app/StorageAlert.h"
#include "app/Updater.h"
#include "app/ui/Appearance.h"
#include "app/ui/WindowFit.h"
#include "automation/MCPService.h"
#include "automation/MCPTools.h"
#include "capture/ActivityTracker.h"
#include "capture/HeldWrites.h"
#include "classification/AwayPrompt.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/CalendarSource.h"
#include "focus/FocusController.h"
#include "focus/Reminders.h"
#include "import/Backups.h"
#include "import/Importer.h"
#include "import/LegacyMigration.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/AppIdentity.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/L10n.h"
#include "storage/ProjectStore.h"
#include "sync/CloudSync.h"
#include "sync/SyncSetup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Set once the user was told this desktop shows no tray icons.
const QString trayNoticeKey = QStringLiteral("noTrayNoticeShown");

AppController* sharedController = nullptr;

class QuitFilter final : public QObject {
public:
    explicit QuitFilter(AppController& controller) : QObject(&controller), controller_(controller) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            controller_.requestQuit();
            return true;
        }
        return false;
    }

private:
    AppController& controller_;
};

// The alerts of the running program: application-modal questions that work before
// any window exists, and a notice that blocks nothing.
class MessageBoxAlerts final : public AppAlerts {
public:
    ~MessageBoxAlerts() override { closeNotice(); }
    int show(Style style, const QString& message, const QString& informative, const QStringList& buttons) override {
        QMessageBox box(style == Style::critical ? QMessageBox::Critical : QMessageBox::Warning,
                        QStringLiteral("Orvalie"), message);
        box.setInformativeText(informative);
        QList<QAbstractButton*> added;
        for (const QString& text : buttons)
            added << box.addButton(text, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (added.isEmpty())
            added << box.addButton(QMessageBox::Ok);
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
        box.exec();
        return std::max(0, int(added.indexOf(box.clickedButton())));
    }
    void openUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }
    void showNotice(Style style, const QString& message, const QString& informative) override {
        closeNotice();
        notice_ = new QMessageBox(style == Style::critical ? QMessageBox::Critical : QMessageBox::Warning,
                                  QStringLiteral("Orvalie"), message, QMessageBox::Ok);
        notice_->setInformativeText(informative);
        notice_->setAttribute(Qt::WA_DeleteOnClose);
        // Clicks on the tray and the windows go on while it is up.
        notice_->setWindowModality(Qt::NonModal);
        notice_->show();
        notice_->raise();
    }
    void closeNotice() override {
        if (notice_)
            notice_->close();
    }

private:
    QPointer<QMessageBox> notice_;
};

}

namespace DatabaseOpening {

QString downloadUrl(const QString& language) {
    return QString::fromLatin1(site) +
           (language == QLatin1String("fr") ? QStringLiteral("telecharger/") : QStringLiteral("en/download/"));
}

int refuseNewer(AppAlerts& alerts, const QString& language) {
    const int chosen = alerts.show(
        AppAlerts::Style::critical,
        QCoreApplication::translate("AppDelegate", "Vos données viennent d'une version plus récente de Orvalie"),
        QCoreApplication::translate("AppDelegate",
                                    "Cette copie de Orvalie est plus ancienne : elle ne peut pas lire ces données sans "
                                    "risquer de les abîmer. Installez la dernière version de Orvalie. Vos données "
                                    "n'ont pas été modifiées."),
        {QCoreApplication::translate("AppDelegate", "Télécharger la dernière version"),
         QCoreApplication::translate("AppDelegate", "Quitter")});
    if (chosen == 0)
        alerts.openUrl(downloadUrl(language));
    // The program did not run: a launcher or script must not read this as success.
    return 1;
}

void reportFailure(AppAlerts& alerts, const QString& description) {
    alerts.show(AppAlerts::Style::warning,
                QCoreApplication::translate("AppDelegate", "Orvalie ne peut pas ouvrir sa base de données"),
                QCoreApplication::translate("AppDelegate", "Le suivi est désactivé. Détail : %1").arg(description), {});
}

}

AppController::AppController(bool showWindow, std::unique_ptr<AppAlerts> alerts, QObject* parent)
    : QObject(parent), showWindow_(showWindow),
      alerts_(alerts ? std::move(alerts) : std::make_unique<MessageBoxAlerts>()),
      storageAlert_(std::make_unique<StorageAlert>(*alerts_, Database::defaultURL())) {
    sharedController = this;
}

AppController::~AppController() {
    // The windows read the stores, so they go first.
    delete onboarding_.data();
    if (window_)
        delete window_.data();
    if (sharedController == this)
        sharedController = nullptr;
}

AppController* AppController::shared() { return sharedController; }

void AppController::createStores() {
    if (creatingStores_)
        return;
    creatingStores_ = true;
    // The database first: a newer file ends the program before anything else is made.
    database();
    if (!quitting_) {
        activityStore();
        tracker();
        projects();
        catalog();
        workspace();
        focus();
        away();
        billing();
        reminders();
        sync();
    }
    creatingStores_ = false;
}

void AppController::launch() {
    AppLaunch::run(*this, showWindow_);
    launched_ = true;
    if (activationPending_ && !stopped()) {
        activationPending_ = false;
        showMain();
    }
    const QStringList links = std::exchange(pendingUrls_, {});
    for (const QString& link : links)
        if (!stopped())
            handleUrl(link);
}

std::unique_ptr<Database> AppController::openDatabase() {
    try {
        auto db = std::make_unique<Database>(Database::defaultURL());
        // Told once per kind of fault, after the failing call has returned, and
        // taken away once a write passes again.
        db->onFault = [this](const DatabaseError& e) {
            QTimer::singleShot(0, this, [this, e] { storageAlert_->fault(e); });
        };
        db->onRecovered = [this] { QTimer::singleShot(0, this, [this] { storageAlert_->recovered(); }); };
        return db;
    } catch (const NewerDatabaseError& e) {
        qCCritical(logDatabase, "Base plus récente : %s", qUtf8Printable(e.description()));
        // Ends through the normal quit, so nothing is left half made.
        requestQuit(DatabaseOpening::refuseNewer(*alerts_, L10n::language()));
    } catch (const DatabaseError& e) {
        qCCritical(logDatabase, "Ouverture impossible : %s", qUtf8Printable(e.description()));
        DatabaseOpening::reportFailure(*alerts_, e.description());
    }
    return nullptr;
}

Database* AppController::database() {
    if (!database_) {
        // The alerts run a nested event loop: whatever reaches us from there finds no database yet.
        if (openingDatabase_)
            return nullptr;
        openingDatabase_ = true;
        auto opened = openDatabase();
        openingDatabase_ = false;
        database_ = std::move(opened);
    }
    return database_->get();
}

ActivityStore* AppController::activityStore() {
    if (!activityStore_) {
        std::unique_ptr<ActivityStore> store;
        if (Database* db = database()) {
            store = std::make_unique<ActivityStore>(*db);
            store->refresh();
        }
        activityStore_ = std::move(store);
    }
    return activityStore_->get();
}

ActivityTracker& AppController::tracker() {
    if (!tracker_) {
        tracker_ = std::make_unique<ActivityTracker>(activityStore());
        // Writes the disk still refuses at quit wait beside the database for the next start.
        if (activityStore())
            tracker_->setHeldWritesFile(HeldWritesFile::pathFor(Database::defaultURL()));
    }
    return *tracker_;
}

ProjectStore& AppController::projects() {
    if (!projects_)
        projects_ = std::make_unique<ProjectStore>(database());
    return *projects_;
}

Catalog& AppController::catalog() {
    // Seeds an empty catalog, then loads it.
    if (!catalog_)
        catalog_ = std::make_unique<Catalog>(database());
    return *catalog_;
}

Workspace& AppController::workspace() {
    if (!workspace_)
        workspace_ = std::make_unique<Workspace>(activityStore(), catalog(), projects());
    return *workspace_;
}

FocusController& AppController::focus() {
    if (!focus_) {
        focus_ = std::make_unique<FocusController>(database(), &tracker(), &catalog(), &projects());
        focus_->setBreakPanelFactory(BreakPanelWindow::factory());
    }
    return *focus_;
}

AwayPrompt& AppController::away() {
    if (!away_) {
        away_ = std::make_unique<AwayPrompt>(workspace(), projects());
        awayPanel_ = std::make_unique<AwayPanelWindow>();
        away_->setPanel(awayPanel_.get());
    }
    return *away_;
}

Reminders& AppController::reminders() {
    if (!reminders_)
        reminders_ = std::make_unique<Reminders>(workspace());
    return *reminders_;
}

BillingStore& AppController::billing() {
    if (!billing_)
        billing_ = std::make_unique<BillingStore>(database());
    return *billing_;
}

ShellServices AppController::services() {
    if (!calendar_)
        calendar_ = std::make_unique<CalendarSource>();
    return {&model_, &focus(), &tracker(), &projects(), &catalog(), &workspace(), &billing(), calendar_.get()};
}

QuickSwitcher& AppController::quickSwitcher() {
    if (!switcher_)
        switcher_ = std::make_unique<QuickSwitcher>(projects(), focus());
    return *switcher_;
}

void AppController::wireCallbacks() {
    ActivityTracker& t = tracker();
    ProjectStore& p = projects();
    Catalog& c = catalog();
    AwayPrompt& a = away();
    AppWiring::connect({t.onRecorded, p.didChangeActive, t.onReturnFromIdle, t.onCallEnded, a.cutCurrent},
                       {[&c, &p](const Activity& activity) {
                            // Today's choice only: it lapses at midnight, and an archived or
                            // deleted project is no choice at all.
                            const std::optional<Project> active = p.activeProject();
                            c.applyActiveProject(active ? std::optional<std::int64_t>(active->id) : std::nullopt,
                                                 active ? p.activeNote() : std::nullopt, activity, p.projects());
                        },
                        [&t] { t.splitNow(); }, [&a](const Activity& idle) { a.offer(idle); },
                        [&a](const QString& app, double start, double end) { a.offerCall(app, start, end); }});
}

// The steps below belong to services that come with their own subsystems (the
// quick switcher's hot key, backups, the agent endpoint, sync); each
// is wired here when its service exists.
void AppController::registerHotKey() { quickSwitcher().registerKey(); }
void AppController::startReminders() { reminders().start(); }
void AppController::backUpDaily() {
    // Once, at launch: an import or undo the last run left halfway is removed
    // (slice by slice, from the event loop), so the batch is whole or gone.
    if (!pendingImportsChecked_ && database()) {
        pendingImportsChecked_ = true;
        Importer::finishPending(workspace(), this);
    }
    // On a worker: the copy of a long history takes seconds. A check while a
    // copy runs does nothing.
    if (Database* db = database()) {
        if (!dailyBackup_)
            dailyBackup_ = std::make_unique<Backups::Daily>();
        dailyBackup_->start(db->path(), Backups::folderFor(Database::defaultURL()), Clock::shared().now());
    }
}

void AppController::reportRestoreFailure() {
    // Shown without blocking the event loop: recording goes on behind them.
    const auto warn = [](const QString& title, const QString& text) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvalie"), title, QMessageBox::Ok);
        box->setInformativeText(text);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    if (const std::optional<QString> failure = Backups::takeRestoreFailure(Database::defaultURL()))
        warn(QCoreApplication::translate("AppDelegate", "La sauvegarde n'a pas pu être restaurée"),
             QCoreApplication::translate("AppDelegate",
                                         "Orvalie a gardé vos données actuelles, sans rien changer. Vous pouvez "
                                         "réessayer depuis Réglages › Données › Sauvegardes. Détail : ") +
                 *failure);
    if (const auto legacy = LegacyMigration::takeFailure())
        warn(legacy->title, legacy->text);
}

void AppController::startBackupTimer() {
    backupTimer_ = Clock::shared().makeTimer();
    backupTimer_->start(3600, 60, true, [this] {
        if (database_ && *database_)
            backUpDaily();
    });
}
void AppController::startAgentEndpoint() {
    // Starts only when the user turned the endpoint on (`mcpEnabled`).
    MCPService::shared().start(std::make_unique<MCPTools>(workspace(), projects(), catalog(), &focus()));
}

void AppController::startTracker() { tracker().start(); }
void AppController::startFocus() { focus().start(); }
void AppController::applyAppearance() { Appearance::instance().applyStored(); }
void AppController::startUpdater() { Updater::shared().start(); }
SyncSetup* AppController::sync() {
    if (!sync_) {
        std::unique_ptr<SyncSetup> made;
        if (Database* db = database())
            made = std::make_unique<SyncSetup>(*db);
        sync_ = std::move(made);
    }
    return sync_->get();
}

void AppController::startSync() {
    SyncSetup* setup = sync();
    SyncSetup::setShared(setup);
    CloudSync::setShared(setup ? &setup->sync() : nullptr);
    if (!setup)
        return;
    // Rows written from another computer: every store reads again.
    setup->sync().setOnApplied([this] {
        projects().reload();
        catalog().reload();
        if (ActivityStore* store = activityStore())
            store->refresh();
        tracker().refresh();
        workspace().publishChange();
        billing().publishChange();
    });
    setup->sync().start();
}

void AppController::showMain(std::optional<Page> page, std::optional<SettingsGroup> group) {
    if (page)
        model_.setPage(*page);
    if (group)
        model_.setSettingsGroup(*group);
    if (!window_) {
        window_ = new MainWindow(services());
        connect(window_, &MainWindow::quitRequested, this, [this] { requestQuit(); });
    }
    window_->bringForward();
    if (!trayAvailable_ && !trayNoticeShown_) {
        trayNoticeShown_ = true;
        trayWait_ = Clock::shared().makeTimer();
        trayWait_->start(trayWaitSeconds, 1.0, false, [this] { tellMissingTray(); });
    }
}

void AppController::setTrayAvailable(bool available) {
    trayAvailable_ = available;
    if (!available)
        return;
    trayWait_.reset();
    if (trayNotice_) {
        qCInfo(logApp, "Icône placée dans la barre système : l'alerte qui la disait absente se ferme");
        trayNotice_->close();
    }
}

void AppController::tellMissingTray() {
    // Told once on this desktop; later launches only log it.
    Settings& settings = Settings::standard();
    if (settings.boolValue(trayNoticeKey, false)) {
        qCInfo(logApp, "Pas d'icône dans la barre système : la fenêtre principale reste le seul accès");
        return;
    }
    settings.setValue(trayNoticeKey, true);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Orvalie"),
                                QCoreApplication::translate("AppDelegate", "Pas d'icône dans la barre système"),
                                QMessageBox::Ok, window_);
    box->setInformativeText(QCoreApplication::translate(
        "AppDelegate", "Ce bureau n'affiche pas d'icônes de la barre système. Orvalie continue de suivre votre "
                       "temps ; relancez Orvalie pour retrouver cette fenêtre."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowRole(QStringLiteral("tray-notice"));
    trayNotice_ = box;
    box->show();
}

void AppController::closeCurrent() {
    if (closed_ || !tracker_)
        return;
    closed_ = true;
    tracker_->close(Clock::shared().now());
    tracker_->keepHeldWrites();
    tracker_->stopTimer();
    if (focus_ && focus_->timer())
        focus_->timer()->stop();
}

void AppController::requestQuit(int status) {
    if (!quitting_) {
        qCInfo(logApp, "Arrêt demandé");
        quitting_ = true;
        exitStatus_ = status;
        Q_EMIT quitRequested();
        // exit() cannot be refused: no window is asked to close, and every event loop,
        // a menu's or an alert's included, ends. So the end is certain from here, and
        // the activity is closed now.
        closeCurrent();
        // A backup under way is given up now: its half-written copy never counts.
        if (dailyBackup_)
            dailyBackup_->stop();
        // A running sync gets a few seconds to send it; a second request does not wait.
        CloudSync* running = sync_ && *sync_ ? &(*sync_)->sync() : nullptr;
        if (AppTermination::plan(running && running->isRunning()) == AppTermination::Plan::closeThenFlush) {
            running->flush(AppTermination::flushTimeoutMs / 1000.0, [this] { QCoreApplication::exit(exitStatus_); });
            return;
        }
    }
    QCoreApplication::exit(exitStatus_);
}

void AppController::catchApplicationQuit() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new QuitFilter(*this));
}

void AppController::activate() {
    if (!launched_) {
        activationPending_ = true;
        return;
    }
    showMain();
}

QString AppController::handleUrl(const QString& url) {
    // Held while the start-up runs: its alerts' loops can receive a hand-over.
    if (!launched_) {
        pendingUrls_ << url;
        return {};
    }
    const QUrl link(url);
    if (URLCommands::handle(link, projects(), focus(), &tracker(),
                            [this](const QString& page) { showMain(Pages::fromRaw(page).value_or(Page::dashboard)); }))
        return {};
    const QString refusal = URLCommands::refusal(link, projects());
    qCWarning(logURL, "Lien refusé : %s", qUtf8Printable(refusal));
    // Whoever opened the link may not see a terminal: the desktop tells it too.
    if (AppIdentity::isOwn())
        Notifier::shared().post(QStringLiteral("orvalie-link"), tr("Lien Orvalie refusé"), refusal);
    return refusal;
}

void AppController::showOnboardingIfNeeded() {
    const bool done = Settings::standard().boolValue(QStringLiteral("onboardingDone"), false);
    if (!onboardingNeeded(done, !onboarding_.isNull()))
        return;
    // A fixed window in front of the main one; closing it writes nothing, so it
    // comes back at the next launch.
    auto* view = new OnboardingView(projects(), 0, {}, [] { return Platform::shared().frontWindow().availability(); });
    view->setWindowTitle(QStringLiteral("Orvalie"));
    view->setWindowRole(QStringLiteral("first-run"));
    // Transient for the main window (WM_TRANSIENT_FOR), so clicking that window never buries it.
    view->setParent(window_, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                                 Qt::WindowTitleHint);
    view->setFixedSize(OnboardingView::width, OnboardingView::height);
    // Centred on the main window, inside the work area; on a smaller screen it
    // takes the work area and its steps scroll above the buttons.
    auto* placer = new WindowPlacer(view, view->size());
    if (window_)
        placer->centreOn(view->size(), window_);
    else
        placer->centre(view->size(), WindowFit::workAreaAt({}).center());
    view->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(view);
    onboarding_ = view;
    // The finish callback cannot be given before the view exists.
    connect(view, &QObject::destroyed, this, [this] { onboarding_.clear(); });
    view->setFinishCallback([guard] {
        if (guard)
            guard->close();
    });
    view->show();
    view->raise();
    view->activateWindow();
}
