#pragma once
#include "capture/BrowserInspector.h"
#include "capture/HeldWrites.h"
#include "capture/RichCapture.h"
#include "platform/FrontWindow.h"
#include "platform/SystemEvents.h"
#include "platform/WindowDetails.h"
#include "storage/Activity.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ActivityStore;
class Platform;
class ProgramCalendar;
class Settings;
class Timer;

// The recorder: keeps exactly one activity row open while the user works,
// extends it every five seconds, and cuts it when what is in front changes, at
// idleness and return, at midnight, on sleep or lock, on pause and outside the
// working hours. Lives on the main thread.
class ActivityTracker : public QObject {
    Q_OBJECT
public:
    // Without a store nothing is written or read; `current` is still published.
    explicit ActivityTracker(ActivityStore* store, QObject* parent = nullptr);
    ActivityTracker(ActivityStore* store, Platform& platform, QObject* parent = nullptr);
    ~ActivityTracker() override;

    // Published state.
    const std::optional<Activity>& current() const { return current_; }
    const std::vector<Activity>& recent() const { return recent_; }
    double todayActive() const { return todayActive_; }
    const std::vector<AppTotal>& todayApps() const { return todayApps_; }
    bool suspended() const { return suspended_; }
    std::optional<double> pausedUntil() const { return pausedUntil_; }
    bool outsideWorkHours() const { return outsideWorkHours_; }
    bool isPaused() const;

    // Calls under way, by application, with the moment each was first seen.
    const std::map<QString, double>& callsInProgress() const { return callsInProgress_; }

    // Set by the owner; called synchronously on the main thread.
    std::function<void(const Activity&)> onRecorded;
    std::function<void(const Activity&)> onReturnFromIdle;
    std::function<void(const QString& appName, double start, double end)> onCallEnded;

    // Observers, first activity, the five-second timer, first refresh.
    void start();
    // Stops the timer (the owner does it at termination, after close()).
    void stopTimer();
    Timer* timer() const { return timer_.get(); }

    // Ends and stores the open activity (deleted when shorter than 1 s).
    void close(double at);

    // The file that keeps the writes still held when the program ends (set before
    // start()): start() writes what an earlier run left there first, and
    // keepHeldWrites() puts there what is held at the end.
    void setHeldWritesFile(const QString& path);
    void keepHeldWrites();
    // The writes the store refused so far, waiting for the next tick.
    HeldWrites heldWrites() const;
    void splitNow();
    // After recorded time was erased: an open row that went with it starts again
    // from now as a new row (idle time too), and the published lists are read again.
    void reopenAfterErasure();
    // Pauses recording until `until`; an end at or before now is no pause (one
    // under way ends).
    void pause(double until);
    void resumeTracking();
    void refresh();
    void loadDemo(const std::vector<Activity>& activities, const std::optional<Activity>& current);

    // The five-second step.
    void tick();
    void watchCalls(const QSet<QString>& awake, double now);

    static bool isWithinWorkHours(double date, const Settings& defaults, const ProgramCalendar& calendar);

    // An "until resumed" pause.
    static double distantFuture();

Q_SIGNALS:
    void currentChanged();
    void recentChanged();
    void todayActiveChanged();
    void todayAppsChanged();
    void suspendedChanged();
    void pausedUntilChanged();
    void outsideWorkHoursChanged();

private:
    void appDidActivate(const std::optional<FrontApp>& app);
    // The front window closed with nothing after it: its row ends now.
    void frontDidClose();
    // The window system stopped answering (its server or compositor went
    // away): nothing can be credited past this moment, so the open row ends.
    void availabilityDidChange();
    void onSystemEvent(SystemEvents::Event event);
    void suspend(const QString& reason);
    void resume(const QString& reason);
    std::optional<FrontApp> frontmost();
    bool recordingAllowed(double now) const;

    void begin(const std::optional<FrontApp>& app, double at);
    // The open row's window shows, in its first seconds, that it is a private
    // browser window: the row becomes private time from its start. True when so.
    bool turnsPrivate(const FrontApp& app, const std::optional<QString>& title, double at);
    void beginIdle(double at);
    void open(Activity activity, double until);
    void checkpoint(double now);
    void checkTitle(double now);

    // Asks the browser for the open row's site; the window `title` waits for
    // the answer: stored with the site, never when the site makes the row private.
    void lookUpTab(const QString& bundleID, qint64 pid, const std::optional<QString>& title);
    // A row by its id (0 while never stored) and its start.
    struct RowKey {
        std::int64_t id;
        double start;
    };
    // Applies the answer to the row it was asked for, open or closed since:
    // that row, and no other, gets it. Returns the row when it was still to complete.
    std::optional<RowKey> applyTab(std::uint64_t lookUp, const std::optional<BrowserInspector::Tab>& tab);
    // A later answer for a row already completed (Firefox writing the page
    // on an excluded site after all): the row, open or closed, becomes private.
    void applyLaterTab(RowKey key, const std::optional<BrowserInspector::Tab>& tab);
    // Changes a row that is no longer open, in memory or in the store, when
    // `change` says it did.
    void changeClosed(RowKey key, const std::function<bool(Activity&)>& change);
    // The window title the open row stands for, which its stored title may not
    // show yet (held back) or any more (made private by its site).
    std::optional<QString> openTitle() const;
    // A copy of `old` was just opened as the open row (a split, midnight): it
    // stands for the same window, and asks for its own site while `old` waits for its.
    void carryWindow(const Activity& old);
    // A row stored late (after the store refused it) takes its id everywhere it is awaited.
    void adoptID(double start, std::int64_t id);
    void lookUpContext(const QString& bundleID, std::optional<std::int64_t> rowID, qint64 pid);
    void applyContext(const RichCapture::Details& details, std::int64_t rowID);
    // The document of the window, read off the main thread; applied to the row
    // it was asked for while that row is open and has none, or, for a
    // terminal, while it is open: another document then starts a new row.
    void lookUpDocument(std::optional<std::int64_t> rowID, qint64 pid, const QString& title);
    void applyDocument(const std::optional<QString>& path);
    // An open row of a window whose document is still to be found.
    bool wantsDocument(const Activity& row);
    // An open row of a terminal without terminal capture: its document is the
    // file of the program in front of it (vim), which changes under the same
    // title, so it is read again at every tick.
    bool followsDocument(const Activity& row);
    void fill(Activity row, const RichCapture::Details& details);
    // Takes a copy: closing the open row ends the row it was given.
    void restart(Activity row, const RichCapture::Details& details);
    // Stores and publishes new details of the open row; false when the store refused them.
    bool replaceOpen(const Activity& row, const Activity& before);
    // Writes new details of the open row; false when the store refused them.
    bool storeDetails(const Activity& updated, const Activity& before);

    // Writes the store refused (a full disk, a file gone read-only) wait here
    // and are tried again at every tick, oldest first, until they pass: the
    // rows then cover the time as if nothing had failed.
    void writeEnd(Activity row, double end);
    void retryWrites();
    // Takes what an earlier run left in the held-writes file and tries it at once.
    void adoptHeldWrites();
    // At start: the row a killed run left open ends at its last checkpoint,
    // which is stored already; shorter than a second it goes, as at a close.
    void tidyLeftOpen();

    void setCurrent(std::optional<Activity> activity);
    void setSuspended(bool value);
    void setPausedUntil(std::optional<double> value);
    static void makePrivate(Activity& activity);
    // The row as its tab answer leaves it: private for a private tab or an
    // excluded site; else its window title, and its site when one came.
    static void withTab(Activity& row, const std::optional<QString>& title,
                        const std::optional<BrowserInspector::Tab>& tab);
    // Firefox's page in front of the open row's window may go to another
    // site under the same title: the reader follows it while the row is open
    // and the window in front, and a change ends the row there and begins one
    // with that page's site (private when the site is excluded).
    void followPage(qint64 pid, const QString& title);
    void unfollowPage();
    // Whether the open row is still that of the window followed.
    bool followsOpenRow() const;
    void pageChanged(qint64 pid, const QString& title, const WindowDetails::PageInFront& page);
    // Whether that answer makes the row private.
    static bool privatises(const Activity& row, const std::optional<QString>& title,
                           const std::optional<BrowserInspector::Tab>& tab);
    double now() const;

    ActivityStore* store_;
    Platform& platform_;
    std::optional<Activity> current_;
    std::vector<Activity> recent_;
    double todayActive_ = 0;
    std::vector<AppTotal> todayApps_;
    bool suspended_ = false;
    std::optional<double> pausedUntil_;
    bool outsideWorkHours_ = false;
    std::map<QString, double> callsInProgress_;
    std::unique_ptr<Timer> timer_;
    std::optional<std::pair<std::int64_t, QString>> contextKey_;
    // The row (id and start) whose document was read once: a later, other
    // document of a terminal starts a new row instead of filling this one.
    std::optional<std::pair<std::int64_t, double>> documentRead_;
    // The window the open row began with.
    struct OpenWindow {
        std::int64_t rowID;
        double start;
        QString window;
    };
    std::optional<OpenWindow> openWindow_;
    // The window title of a browser row (the row's id and start) and its process.
    struct WindowTitle {
        std::int64_t rowID;
        double start;
        std::optional<QString> title;
        qint64 pid;
    };
    // The open row's, while its stored title differs.
    std::optional<WindowTitle> windowTitle_;
    // Titles held back until the browser tells the row's site, by look-up.
    std::map<std::uint64_t, WindowTitle> heldTitles_;
    // The Firefox window (process, title) whose page in front is followed.
    std::optional<std::pair<qint64, QString>> followed_;
    std::uint64_t lastLookUp_ = 0;
    std::vector<Activity> unsaved_;                               // closed, never inserted
    std::map<std::int64_t, HeldWrites::End> pendingEnds_;         // stored: the end, or none to remove
    QString heldFile_;
    bool heldFileFilled_ = false;  // the file holds writes not stored yet
    bool started_ = false;
};
