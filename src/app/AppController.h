#pragma once
#include "app/AppLaunch.h"
#include "app/AppModel.h"
#include "app/MainWindow.h"
#include "app/ShellServices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ActivityStore;
class ActivityTracker;
class AwayPrompt;
class AwayPanel;
class BillingStore;
class CalendarSource;
class Catalog;
class Database;
class FocusController;
class OnboardingWindow;
class ProjectStore;
class QuickSwitcher;
class Reminders;
class StorageAlert;
class SyncSetup;
class Timer;
class Workspace;
namespace Backups {
class Daily;
}

// The questions and notices the shell shows outside any page; a fake records them.
class AppAlerts {
public:
    enum class Style { warning, critical };
    virtual ~AppAlerts() = default;
    // A modal question: the index of the button chosen (the first is the default).
    virtual int show(Style style, const QString& message, const QString& informative, const QStringList& buttons) = 0;
    virtual void openUrl(const QString& url) = 0;
    // The one notice of the running program: shown without blocking the tray or any
    // window, it replaces the notice shown before, if any.
    virtual void showNotice(Style style, const QString& message, const QString& informative) {
        show(style, message, informative, {});
    }
    // Takes the notice away, if one is shown.
    virtual void closeNotice() {}
};

// Opening the database at launch: what to do with each outcome.
namespace DatabaseOpening {
// The product's site; its download page follows the interface language.
inline constexpr const char* site = "https://orvalie.app/";
QString downloadUrl(const QString& language);
// Asks about a file of a newer version; returns the exit status to end with.
int refuseNewer(AppAlerts& alerts, const QString& language);
// Tells that the database cannot be opened; tracking is off for this run.
void reportFailure(AppAlerts& alerts, const QString& description);
}

// The application's owner of every store, its start-up order and its end. The
// program makes every store in one step (`createStores`) before any other copy or
// signal can reach it; each store is kept, and the database and the activity store
// are tried once: a failure leaves them absent for the whole run. Requests that
// arrive while the start-up runs (an alert's nested event loop) wait for its end.
class AppController final : public QObject, private LaunchSteps {
    Q_OBJECT
public:
    AppController(bool showWindow, std::unique_ptr<AppAlerts> alerts = nullptr, QObject* parent = nullptr);
    ~AppController() override;

    static AppController* shared();

    // Makes every store once; a call while they are being made does nothing.
    void createStores();
    // Runs the start-up sequence; requests that arrived meanwhile are served at its end.
    void launch();

    Database* database();
    ActivityStore* activityStore();
    ActivityTracker& tracker();
    ProjectStore& projects();
    Catalog& catalog();
    Workspace& workspace();
    FocusController& focus();
    AwayPrompt& away();
    BillingStore& billing();
    Reminders& reminders();
    QuickSwitcher& quickSwitcher();
    // The sync over the user's server; absent when the database did not open.
    SyncSetup* sync();
    AppModel& model() { return model_; }
    ShellServices services();

    // Brings the main window forward on a page and group; an absent one keeps the current one.
    void showMain(std::optional<Page> page = std::nullopt, std::optional<SettingsGroup> group = std::nullopt);
    MainWindow* mainWindow() const { return window_; }
    // The first-run window, unless already done or already open.
    void showOnboardingIfNeeded();
    // The first-run window while it is open.
    QWidget* onboardingWindow() const { return onboarding_; }
    static bool onboardingNeeded(bool done, bool open) { return !done && !open; }

    // Ends the program, whatever window, menu or alert is open: the activity being
    // recorded is closed at its true end, then every event loop ends. A later call
    // (a second signal) ends the loops again; the first status is kept.
    void requestQuit(int status = 0);
    bool quitting() const { return quitting_; }
    // A termination the system asked for (SIGTERM, SIGINT, SIGHUP) that the
    // event loop has not read yet: the start-up stops at its next step and
    // shows no window, rather than finishing first.
    void setTerminationPending(std::function<bool()> pending) { terminationPending_ = std::move(pending); }
    // Qt's own quit (QCoreApplication::quit(), a session end from the platform) asks
    // every window to close and gives up when one refuses; from here on it is this quit.
    void catchApplicationQuit();
    int exitStatus() const { return exitStatus_; }
    // The end of the activity being recorded (at quit, and when the session ends).
    void closeCurrent();

    // Another launch asks for the main window; served once the start-up has ended.
    void activate();
    // An "orvalie:" link, from this launch or handed over by another one; carried
    // out once the start-up has ended. A link refused is told in a notification;
    // the reason is returned (empty when carried out or held for later).
    QString handleUrl(const QString& url);

    // False: the main window is the only way in (no tray on this desktop). A
    // panel started with Orvalie at login offers its tray a little later, so the
    // alert that says there is none waits trayWaitSeconds for it, and closes
    // once the icon is placed: it never stays saying something false.
    void setTrayAvailable(bool available);
    static constexpr double trayWaitSeconds = 10.0;

Q_SIGNALS:
    void quitRequested();

private:
    void wireCallbacks() override;
    void registerHotKey() override;
    void startReminders() override;
    void backUpDaily() override;
    void reportRestoreFailure() override;
    void startBackupTimer() override;
    void startAgentEndpoint() override;
    void startTracker() override;
    void startFocus() override;
    void applyAppearance() override;
    void startUpdater() override;
    void startSync() override;
    void showMainWindow() override { showMain(); }
    bool stopped() const override { return quitting_ || (terminationPending_ && terminationPending_()); }

    std::unique_ptr<Database> openDatabase();
    // No tray came while the alert waited: the user is told, once on this desktop.
    void tellMissingTray();

    bool showWindow_;
    bool trayAvailable_ = true;
    bool trayNoticeShown_ = false;
    std::unique_ptr<Timer> trayWait_;
    QPointer<QWidget> trayNotice_;
    std::unique_ptr<AppAlerts> alerts_;
    std::unique_ptr<StorageAlert> storageAlert_;
    AppModel model_;

    std::optional<std::unique_ptr<Database>> database_;
    std::optional<std::unique_ptr<ActivityStore>> activityStore_;
    std::unique_ptr<ActivityTracker> tracker_;
    std::unique_ptr<ProjectStore> projects_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<FocusController> focus_;
    std::unique_ptr<AwayPrompt> away_;
    std::unique_ptr<AwayPanel> awayPanel_;
    std::unique_ptr<BillingStore> billing_;
    std::unique_ptr<Reminders> reminders_;
    std::unique_ptr<QuickSwitcher> switcher_;
    std::unique_ptr<CalendarSource> calendar_;
    std::optional<std::unique_ptr<SyncSetup>> sync_;
    std::unique_ptr<Timer> backupTimer_;
    bool pendingImportsChecked_ = false;

    QPointer<MainWindow> window_;
    QPointer<QWidget> onboarding_;
    bool closed_ = false;
    bool creatingStores_ = false;
    bool openingDatabase_ = false;
    bool launched_ = false;
    bool activationPending_ = false;
    QStringList pendingUrls_;
    bool quitting_ = false;
    std::function<bool()> terminationPending_;
    int exitStatus_ = 0;
    // Last: it goes first, its copy stopped before the database closes.
    std::unique_ptr<Backups::Daily> dailyBackup_;
};
