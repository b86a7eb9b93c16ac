#include "capture/ActivityTracker.h"

#include "capture/BrowserInspector.h"
#include "capture/PowerAssertions.h"
#include "capture/Privacy.h"
#include "capture/RecorderPreferences.h"
#include "capture/WindowInspector.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

const QString loginWindowID = QStringLiteral("com.apple.loginwindow");
constexpr double tickInterval = 5.0;
constexpr double tickTolerance = 1.0;
constexpr double returnThreshold = 5.0;
constexpr double minimumLength = 1.0;
// A new private window names itself private a moment after it opens (seen at
// the next tick at the latest): its row started as ordinary time until then.
constexpr double privateWindowGrace = 15.0;
constexpr int recentLimit = 40;

// An integer preference; anything else (a fraction, a word, a flag) gives the default.
int integerOr(const QVariant& value, int fallback) {
    if (!value.isValid())
        return fallback;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toInt();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : fallback;
    }
    default:
        return fallback;
    }
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

}

ActivityTracker::ActivityTracker(ActivityStore* store, QObject* parent)
    : ActivityTracker(store, Platform::shared(), parent) {}

ActivityTracker::ActivityTracker(ActivityStore* store, Platform& platform, QObject* parent)
    : QObject(parent), store_(store), platform_(platform) {
    // A stale stored date stays in the preferences; it simply is no pause.
    if (const std::optional<QDateTime> stored = Settings::standard().date(QStringLiteral("pausedUntil"))) {
        const double until = stored->toMSecsSinceEpoch() / 1000.0;
        if (until > now())
            pausedUntil_ = until;
    }
}

ActivityTracker::~ActivityTracker() { unfollowPage(); }

double ActivityTracker::now() const { return Clock::shared().now(); }

double ActivityTracker::distantFuture() {
    static const double future = QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    return future;
}

bool ActivityTracker::isPaused() const { return pausedUntil_ && *pausedUntil_ > now(); }

bool ActivityTracker::recordingAllowed(double at) const {
    return !isPaused() && isWithinWorkHours(at, Settings::standard(), Format::calendar());
}

std::optional<FrontApp> ActivityTracker::frontmost() {
    // Without a readable window system nothing is guessed: nothing is in front.
    if (!platform_.availability().available)
        return std::nullopt;
    return platform_.frontWindow().frontmost();
}

// ---- lifecycle --------------------------------------------------------------

void ActivityTracker::start() {
    if (started_)
        return;
    started_ = true;
    QPointer<ActivityTracker> self(this);
    connect(&platform_.frontWindow(), &FrontWindow::activated, this,
            [self](const FrontApp& app) {
                if (self)
                    self->appDidActivate(app);
            });
    connect(&platform_.frontWindow(), &FrontWindow::frontClosed, this, [self] {
        if (self)
            self->frontDidClose();
    });
    connect(&platform_.frontWindow(), &FrontWindow::availabilityChanged, this, [self] {
        if (self)
            self->availabilityDidChange();
    });
    connect(&platform_.systemEvents(), &SystemEvents::occurred, this,
            [self](SystemEvents::Event event) {
                if (self)
                    self->onSystemEvent(event);
            });

    const Availability availability = platform_.availability();
    if (!availability.available)
        qCInfo(logTracker, "Capture indisponible : %s", qUtf8Printable(availability.reason));

    // An end that could not be written at the last quit comes before the look at
    // the last row.
    adoptHeldWrites();
    tidyLeftOpen();

    // A pause or the hours outside work hold from the first moment, not from the first tick.
    if (recordingAllowed(now()))
        begin(frontmost(), now());

    timer_ = Clock::shared().makeTimer();
    timer_->start(tickInterval, tickTolerance, true, [self] {
        if (self)
            self->tick();
    });
    refresh();
    qCInfo(logTracker, "Suivi démarré");
}

void ActivityTracker::stopTimer() {
    if (timer_)
        timer_->stop();
}

void ActivityTracker::appDidActivate(const std::optional<FrontApp>& app) {
    if (suspended_)
        return;
    if (!platform_.availability().available)
        return;
    if (recordingAllowed(now()))
        begin(app, now());
}

void ActivityTracker::frontDidClose() {
    if (suspended_ || !current_ || current_->kind == Activity::Kind::idle)
        return;
    if (!platform_.availability().available)
        return;
    close(now());
    refresh();
}

void ActivityTracker::availabilityDidChange() {
    const Availability availability = platform_.availability();
    if (availability.available)
        return;
    qCInfo(logTracker, "Capture indisponible : %s", qUtf8Printable(availability.reason));
    if (!current_)
        return;
    close(now());
    refresh();
}

void ActivityTracker::onSystemEvent(SystemEvents::Event event) {
    if (SystemEvents::suspends(event))
        suspend(SystemEvents::reason(event));
    else
        resume(SystemEvents::reason(event));
}

void ActivityTracker::suspend(const QString& reason) {
    if (suspended_)
        return;
    qCInfo(logTracker, "Suspendu (%s)", qUtf8Printable(reason));
    close(now());
    setSuspended(true);
    refresh();
}

void ActivityTracker::resume(const QString& reason) {
    if (!suspended_)
        return;
    qCInfo(logTracker, "Reprise (%s)", qUtf8Printable(reason));
    setSuspended(false);
    if (recordingAllowed(now()))
        begin(frontmost(), now());
}

void ActivityTracker::close(double at) {
    if (!current_)
        return;
    Activity closing = *current_;
    const double end = (std::isnan(at) || at < closing.start) ? closing.start : at;
    if (store_)
        writeEnd(closing, end);
    setCurrent(std::nullopt);
}

void ActivityTracker::splitNow() {
    if (!current_ || current_->kind == Activity::Kind::idle || suspended_)
        return;
    const Activity old = *current_;
    Activity copy = old;
    const double t = now();
    close(t);
    copy.id = 0;
    copy.start = t;
    open(copy, t);
    carryWindow(old);
}

void ActivityTracker::reopenAfterErasure() {
    if (store_ && current_ && current_->id != 0) {
        bool gone = false;
        try {
            gone = !store_->activitiesByID(current_->id);
        } catch (const DatabaseError& e) {
            qCCritical(logTracker, "Lecture impossible : %s", qUtf8Printable(e.description()));
        }
        if (gone) {
            // Its row is gone: there is no end to write, only a new row to open.
            const Activity old = *current_;
            Activity copy = old;
            pendingEnds_.erase(copy.id);
            setCurrent(std::nullopt);
            const double t = now();
            copy.id = 0;
            copy.start = t;
            open(copy, t);
            carryWindow(old);
            return;
        }
    }
    refresh();
}

void ActivityTracker::pause(double until) {
    // An end at or before now is no pause: one under way ends, nothing is cut.
    if (!(until > now())) {
        qCInfo(logTracker, "Pause sans durée : aucune pause");
        if (pausedUntil_)
            resumeTracking();
        return;
    }
    setPausedUntil(until);
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(until * 1000), QTimeZone::utc());
    Settings::standard().setDate(QStringLiteral("pausedUntil"), when);
    qCInfo(logTracker, "Suivi en pause jusqu'à %s", qUtf8Printable(when.toString(Qt::ISODate)));
    close(now());
    refresh();
}

void ActivityTracker::resumeTracking() {
    setPausedUntil(std::nullopt);
    Settings::standard().remove(QStringLiteral("pausedUntil"));
    if (!suspended_ && recordingAllowed(now()))
        begin(frontmost(), now());
    refresh();
}

void ActivityTracker::refresh() {
    if (!store_)
        return;
    const double t = now();
    const double today = Format::calendar().startOfDay(t);
    try {
        recent_ = store_->recent(recentLimit);
    } catch (const DatabaseError&) {
        recent_.clear();
    }
    Q_EMIT recentChanged();
    // Asked once for both totals; unanswered, each total asks (and fails) itself.
    std::optional<bool> merge;
    try {
        merge = store_->needsMerge(today, t);
    } catch (const DatabaseError&) {
    }
    try {
        todayActive_ = store_->activeSeconds(today, t, merge);
    } catch (const DatabaseError&) {
        todayActive_ = 0;
    }
    Q_EMIT todayActiveChanged();
    try {
        todayApps_ = store_->appTotals(today, t, merge);
    } catch (const DatabaseError&) {
        todayApps_.clear();
    }
    Q_EMIT todayAppsChanged();
}

void ActivityTracker::loadDemo(const std::vector<Activity>& activities, const std::optional<Activity>& current) {
    recent_ = activities;
    std::stable_sort(recent_.begin(), recent_.end(), [](const Activity& a, const Activity& b) { return a.start > b.start; });
    setCurrent(current);

    double active = 0;
    std::vector<AppTotal> apps;
    for (const Activity& a : activities) {
        const double length = std::max(0.0, a.end - a.start);
        if (a.kind != Activity::Kind::idle)
            active += length;
        if (a.kind != Activity::Kind::app)
            continue;
        auto it = std::find_if(apps.begin(), apps.end(), [&](const AppTotal& t) { return t.appName == a.appName; });
        if (it == apps.end())
            apps.push_back({a.appName, a.bundleID, length});
        else
            it->seconds += length;
    }
    std::stable_sort(apps.begin(), apps.end(), [](const AppTotal& a, const AppTotal& b) { return a.seconds > b.seconds; });
    todayActive_ = active;
    todayApps_ = std::move(apps);
    Q_EMIT recentChanged();
    Q_EMIT todayActiveChanged();
    Q_EMIT todayAppsChanged();
}

// ---- the tick -----------------------------------------------------------------

void ActivityTracker::tick() {
    retryWrites();
    if (!followsOpenRow())
        unfollowPage();
    if (suspended_)
        return;
    const double t = now();

    const QSet<QString> awake = PowerAssertions::appsKeepingDisplayAwake(platform_);
    watchCalls(awake, t);

    if (pausedUntil_ && !isPaused())
        resumeTracking();

    const bool outside = !isWithinWorkHours(t, Settings::standard(), Format::calendar());
    if (outside != outsideWorkHours_) {
        outsideWorkHours_ = outside;
        Q_EMIT outsideWorkHoursChanged();
    }

    if (!recordingAllowed(t)) {
        if (current_) {
            close(t);
            refresh();
        }
        return;
    }

    if (!current_) {
        begin(frontmost(), t);
        return;
    }

    const bool idleRow = current_->kind == Activity::Kind::idle;
    double idle = platform_.availability().available ? platform_.idleTime().secondsSinceLastInput() : 0;
    // Another application keeping the display awake (a call, a video) keeps the
    // user present; only input ends idleness.
    if (!idleRow && !awake.isEmpty())
        idle = 0;

    if (idleRow && idle < returnThreshold) {
        const double back = t - idle;
        Activity away = *current_;
        begin(frontmost(), back);
        // Nothing in front (the desktop): the idle row still ends at the
        // return, or every later tick would report the same return again.
        if (current_ && current_->kind == Activity::Kind::idle && current_->id == away.id) {
            close(back);
            refresh();
        }
        away.end = back;
        if (onReturnFromIdle)
            onReturnFromIdle(away);
        return;
    }

    if (!idleRow) {
        const double threshold = Preferences::idleSeconds(Settings::standard());
        if (idle >= threshold) {
            beginIdle(std::max(current_->start, t - idle));
            return;
        }
    }

    const ProgramCalendar calendar = Format::calendar();
    if (!calendar.isSameDay(current_->start, t)) {
        const double midnight = calendar.startOfDay(t);
        const Activity old = *current_;
        Activity copy = old;
        close(midnight);
        copy.id = 0;
        copy.start = midnight;
        open(copy, t);
        carryWindow(old);
        return;
    }

    checkpoint(t);
    checkTitle(t);
}

void ActivityTracker::watchCalls(const QSet<QString>& awake, double t) {
    const QHash<QString, QString>& calls = PowerAssertions::callApps();
    for (const QString& id : awake)
        if (calls.contains(id) && !callsInProgress_.count(id))
            callsInProgress_[id] = t;
    for (auto it = callsInProgress_.begin(); it != callsInProgress_.end();) {
        if (awake.contains(it->first)) {
            ++it;
            continue;
        }
        const QString id = it->first;
        const double started = it->second;
        it = callsInProgress_.erase(it);
        if (t - started >= 60.0 && onCallEnded)
            onCallEnded(calls.value(id, tr("Appel")), started, t);
    }
}

bool ActivityTracker::isWithinWorkHours(double date, const Settings& defaults, const ProgramCalendar& calendar) {
    if (!defaults.boolValue(QStringLiteral("workHoursEnabled"), false))
        return true;
    const int startHour = integerOr(defaults.value(QStringLiteral("workHoursStart")), 8);
    const int endHour = integerOr(defaults.value(QStringLiteral("workHoursEnd")), 19);
    const QSet<int> days = Preferences::workDays(defaults);
    const ProgramCalendar::Parts parts = calendar.parts(date);
    if (!days.contains(parts.weekday))
        return false;
    return startHour <= parts.hour && parts.hour < endHour;
}

// ---- opening rows -------------------------------------------------------------

void ActivityTracker::begin(const std::optional<FrontApp>& app, double at) {
    if (!app)
        return;
    if (app->appId == loginWindowID) {
        suspend(QStringLiteral("loginwindow"));
        return;
    }
    const QString name = app->displayName && !app->displayName->isEmpty() ? *app->displayName
                         : app->appId                                     ? *app->appId
                                                                          : tr("Application");
    const std::optional<QString> title = WindowInspector::capturedTitle(platform_, *app, name);

    if (turnsPrivate(*app, title, at))
        return;
    if (current_ && current_->kind != Activity::Kind::idle && current_->bundleID == app->appId) {
        if (sameText(openTitle(), title))
            return;
        if (RichCapture::replacesTitle(app->appId))
            return;
    }

    close(at);
    windowTitle_.reset();
    unfollowPage();

    Activity row;
    row.start = at;
    row.end = at;
    row.bundleID = app->appId;
    row.appName = name;
    row.title = title;
    row.kind = Activity::Kind::app;
    row.path = WindowInspector::focusedDocumentPath(platform_, app->pid);

    // A private browser window is private time from its first moment, as a private tab is.
    if (Privacy::isExcluded(row.bundleID, std::nullopt, row.title)
        || BrowserInspector::isPrivateWindow(row.bundleID, row.title, app->windowClass)) {
        makePrivate(row);
        open(row, at);
        return;
    }

    // A browser that will tell the site: the title waits for it, so the title
    // of an excluded site is never stored, not even until the answer.
    const bool asksSite = BrowserInspector::asksTab(platform_, row.bundleID, app->pid, row.title);
    if (asksSite)
        row.title.reset();
    open(row, at);
    if (current_ && app->window)
        openWindow_ = OpenWindow{current_->id, current_->start, *app->window};
    else
        openWindow_.reset();
    if (!current_ || !row.bundleID)
        return;
    const std::optional<std::int64_t> rowID = current_->id;
    if (asksSite) {
        windowTitle_ = WindowTitle{current_->id, current_->start, title, app->pid};
        // Followed from the answer on, the same reads telling both.
        if (*row.bundleID == BrowserInspector::firefoxID && title)
            followPage(app->pid, *title);
        lookUpTab(*row.bundleID, app->pid, title);
    } else if (followsDocument(*current_) || wantsDocument(*current_))
        lookUpDocument(rowID, app->pid, *row.title);
    if (RichCapture::hasContext(row.bundleID))
        lookUpContext(*row.bundleID, rowID, app->pid);
}

bool ActivityTracker::turnsPrivate(const FrontApp& app, const std::optional<QString>& title, double at) {
    if (!current_ || current_->kind != Activity::Kind::app || !openWindow_ || !app.window)
        return false;
    // The very window the open row began with, within its first seconds.
    const bool sameWindow = openWindow_->rowID == current_->id && openWindow_->start == current_->start
                            && openWindow_->window == *app.window && current_->bundleID == app.appId;
    if (!sameWindow || at - current_->start > privateWindowGrace
        || !BrowserInspector::isPrivateWindow(app.appId, title, app.windowClass))
        return false;
    const Activity before = *current_;
    Activity row = before;
    makePrivate(row);
    replaceOpen(row, before);
    // A private window's pages are in neither its history nor its session.
    unfollowPage();
    return true;
}

void ActivityTracker::beginIdle(double at) {
    close(at);
    windowTitle_.reset();
    unfollowPage();
    Activity idle;
    idle.start = at;
    idle.end = now();
    idle.appName = QStringLiteral("Inactif");
    idle.kind = Activity::Kind::idle;
    open(idle, now());
}

void ActivityTracker::open(Activity activity, double until) {
    activity.end = until;
    if (store_) {
        try {
            activity.id = store_->insert(activity);
        } catch (const DatabaseError& e) {
            qCCritical(logTracker, "Écriture impossible : %s", qUtf8Printable(e.description()));
        }
    } else {
        activity.id = 0;
    }
    setCurrent(activity);
    if (activity.id != 0 && onRecorded)
        onRecorded(activity);
    refresh();
}

void ActivityTracker::checkpoint(double t) {
    if (!current_)
        return;
    Activity row = *current_;
    row.end = t;
    if (store_ && row.id != 0) {
        try {
            store_->updateEnd(row.id, t);
        } catch (const DatabaseError&) {
            // The next tick writes a later end.
        }
    }
    setCurrent(row);
    refresh();
}

void ActivityTracker::checkTitle(double t) {
    if (!current_ || current_->kind == Activity::Kind::idle)
        return;
    const std::optional<FrontApp> front = frontmost();
    if (!front) {
        // The window of the open row closed (or the desktop took the focus):
        // no application is in front to credit the time to.
        if (platform_.availability().available) {
            close(t);
            refresh();
        }
        return;
    }
    const std::optional<QString>& bundleID = current_->bundleID;
    if (front->appId && bundleID && *front->appId == *bundleID) {
        if (RichCapture::hasContext(bundleID))
            lookUpContext(*bundleID, current_->id, front->pid);
    } else if (front->appId || bundleID) {
        // Another application is in front without an activation having been
        // seen (a window manager may not announce it): its row starts now.
        begin(front, t);
        return;
    }
    if (platform_.permissions().accessibility() != PermissionState::granted || RichCapture::replacesTitle(bundleID))
        return;
    if (!current_)
        return;  // the context look-up may have answered at once
    const std::optional<QString> title = WindowInspector::capturedTitle(platform_, *front, current_->appName);
    if (current_->kind == Activity::Kind::privateTime
        && (Privacy::isExcluded(bundleID, std::nullopt, title) || BrowserInspector::isPrivateWindow(bundleID, title, front->windowClass)))
        return;
    if (!sameText(title, openTitle())) {
        begin(front, t);
        return;
    }
    // An editor may record its document a moment after its window shows (in
    // the recent list, or by opening the file): asked again while none is known.
    if (followsDocument(*current_) || wantsDocument(*current_))
        lookUpDocument(current_->id, front->pid, *current_->title);
}

bool ActivityTracker::wantsDocument(const Activity& row) {
    return row.kind == Activity::Kind::app && !row.path && row.title && row.bundleID
           && !BrowserInspector::browser(row.bundleID) && !RichCapture::hasContext(row.bundleID)
           && WindowInspector::trusted(platform_);
}

bool ActivityTracker::followsDocument(const Activity& row) {
    // With terminal capture on, the context look-up reads the document instead.
    return row.kind == Activity::Kind::app && row.title && RichCapture::isTerminal(row.bundleID)
           && !RichCapture::hasContext(row.bundleID) && WindowInspector::trusted(platform_);
}

// ---- late details -------------------------------------------------------------

void ActivityTracker::lookUpTab(const QString& bundleID, qint64 pid, const std::optional<QString>& title) {
    if (!current_)
        return;
    const std::uint64_t lookUp = ++lastLookUp_;
    heldTitles_[lookUp] = WindowTitle{current_->id, current_->start, title, pid};
    QPointer<ActivityTracker> self(this);
    // The row the first answer completed, for a later one to make private.
    auto completed = std::make_shared<std::optional<RowKey>>();
    BrowserInspector::activeTab(platform_, bundleID, pid, title,
                                [self, lookUp, completed](const std::optional<BrowserInspector::Tab>& tab) {
                                    if (!self)
                                        return;
                                    if (*completed)
                                        self->applyLaterTab(**completed, tab);
                                    else
                                        *completed = self->applyTab(lookUp, tab);
                                });
}

void ActivityTracker::followPage(qint64 pid, const QString& title) {
    followed_ = {pid, title};
    QPointer<ActivityTracker> self(this);
    platform_.windowDetails().followFirefoxPage(pid, title, [self, pid, title](const WindowDetails::PageInFront& page) {
        if (self)
            self->pageChanged(pid, title, page);
    });
}

void ActivityTracker::unfollowPage() {
    if (!followed_)
        return;
    followed_.reset();
    platform_.windowDetails().unfollowFirefoxPage();
}

bool ActivityTracker::followsOpenRow() const {
    return followed_ && current_ && current_->kind != Activity::Kind::idle && windowTitle_
           && windowTitle_->rowID == current_->id && windowTitle_->start == current_->start
           && windowTitle_->pid == followed_->first && windowTitle_->title == followed_->second;
}

void ActivityTracker::pageChanged(qint64 pid, const QString& title, const WindowDetails::PageInFront& page) {
    if (!followsOpenRow() || followed_ != std::pair(pid, title))
        return;
    const Activity old = *current_;
    Activity row = old;
    row.id = 0;
    row.kind = Activity::Kind::app;
    row.domain.reset();
    row.url.reset();
    withTab(row, title,
            BrowserInspector::tabOfAddress(page.address,
                                           Settings::standard().boolValue(QStringLiteral("recordFullURL"), false)));
    if (row.kind == old.kind && row.domain == old.domain && row.url == old.url && row.title == old.title)
        return;
    // From the visit when the row holds it, else from now.
    const double t = now();
    double at = page.since >= old.start && page.since <= t ? page.since : t;
    // A page to keep private: the span in which the files cannot tell which
    // page was in front is private, never the page before's.
    if (row.kind == Activity::Kind::privateTime)
        at = std::max(old.start, std::min(page.after, at));
    if (at <= old.start) {
        row.id = old.id;
        row.start = old.start;
        replaceOpen(row, old);
        return;
    }
    close(at);
    row.start = at;
    open(row, t);
    if (current_)
        windowTitle_ = WindowTitle{current_->id, current_->start, title, pid};
}

bool ActivityTracker::privatises(const Activity& row, const std::optional<QString>& title,
                                 const std::optional<BrowserInspector::Tab>& tab) {
    return tab && (tab->isPrivate || Privacy::isExcluded(row.bundleID, tab->host, title));
}

void ActivityTracker::withTab(Activity& row, const std::optional<QString>& title,
                              const std::optional<BrowserInspector::Tab>& tab) {
    if (privatises(row, title, tab)) {
        makePrivate(row);
        return;
    }
    // No answer: the row keeps its window title, as any window's.
    row.title = title;
    if (tab) {
        row.domain = tab->host;
        row.url = tab->url;
    }
}

std::optional<ActivityTracker::RowKey> ActivityTracker::applyTab(std::uint64_t lookUp,
                                                                  const std::optional<BrowserInspector::Tab>& tab) {
    const auto it = heldTitles_.find(lookUp);
    if (it == heldTitles_.end())
        return std::nullopt;
    const WindowTitle held = it->second;
    heldTitles_.erase(it);
    const RowKey key{held.rowID, held.start};
    // A late answer completes the row it was asked for, never the next one.
    if (!current_ || current_->id != held.rowID || current_->start != held.start) {
        // Gone (shorter than a second, erased) or changed since: nothing to complete.
        changeClosed(key, [&](Activity& row) {
            if (row.kind != Activity::Kind::app || row.title)
                return false;
            withTab(row, held.title, tab);
            return true;
        });
        return key;
    }
    // Turned private meanwhile (a private window): its title stays out.
    if (current_->kind != Activity::Kind::app)
        return std::nullopt;
    const Activity before = *current_;
    Activity row = before;
    withTab(row, held.title, tab);
    replaceOpen(row, before);
    return key;
}

void ActivityTracker::applyLaterTab(RowKey key, const std::optional<BrowserInspector::Tab>& tab) {
    // A later answer takes the row's title and site away, or tells its site
    // (Firefox's later write or history, when pages of several sites showed
    // that title); it never gives back what a private row lost.
    const auto change = [&](Activity& row) {
        if (row.kind != Activity::Kind::app || !tab)
            return false;
        if (privatises(row, row.title, tab)) {
            makePrivate(row);
            return true;
        }
        if (!tab->host || (row.domain == tab->host && row.url == tab->url))
            return false;
        row.domain = tab->host;
        row.url = tab->url;
        return true;
    };
    if (!current_ || current_->id != key.id || current_->start != key.start) {
        changeClosed(key, change);
        return;
    }
    const Activity before = *current_;
    Activity row = before;
    if (change(row))
        replaceOpen(row, before);
}

void ActivityTracker::changeClosed(RowKey key, const std::function<bool(Activity&)>& change) {
    if (key.id == 0) {
        // Never stored yet: the row waits in memory with the others.
        for (Activity& row : unsaved_)
            if (row.start == key.start)
                change(row);
        return;
    }
    if (!store_)
        return;
    try {
        std::optional<Activity> row = store_->activitiesByID(key.id);
        if (!row || row->start != key.start || !change(*row))
            return;
        store_->updateDetails(*row);
    } catch (const DatabaseError& e) {
        qCCritical(logTracker, "Écriture impossible : %s", qUtf8Printable(e.description()));
        return;
    }
    refresh();
}

std::optional<QString> ActivityTracker::openTitle() const {
    if (!current_)
        return std::nullopt;
    if (windowTitle_ && windowTitle_->rowID == current_->id && windowTitle_->start == current_->start)
        return windowTitle_->title;
    return current_->title;
}

void ActivityTracker::carryWindow(const Activity& old) {
    if (!current_ || !windowTitle_ || windowTitle_->rowID != old.id || windowTitle_->start != old.start)
        return;
    windowTitle_->rowID = current_->id;
    windowTitle_->start = current_->start;
    const bool waiting = std::any_of(heldTitles_.begin(), heldTitles_.end(), [&](const auto& held) {
        return held.second.rowID == old.id && held.second.start == old.start;
    });
    if (waiting && current_->kind == Activity::Kind::app && current_->bundleID)
        lookUpTab(*current_->bundleID, windowTitle_->pid, windowTitle_->title);
}

void ActivityTracker::adoptID(double start, std::int64_t id) {
    for (auto& [lookUp, held] : heldTitles_)
        if (held.rowID == 0 && held.start == start)
            held.rowID = id;
    if (windowTitle_ && windowTitle_->rowID == 0 && windowTitle_->start == start)
        windowTitle_->rowID = id;
    if (documentRead_ && documentRead_->first == 0 && documentRead_->second == start)
        documentRead_->first = id;
}

bool ActivityTracker::replaceOpen(const Activity& row, const Activity& before) {
    if (!storeDetails(row, before))
        return false;
    setCurrent(row);
    if (onRecorded)
        onRecorded(row);
    refresh();
    return true;
}

void ActivityTracker::lookUpContext(const QString& bundleID, std::optional<std::int64_t> rowID, qint64 pid) {
    if (!RichCapture::hasContext(bundleID))
        return;
    QPointer<ActivityTracker> self(this);
    RichCapture::context(platform_, bundleID, pid, current_ ? current_->title : std::nullopt,
                         [self, rowID](const std::optional<RichCapture::Details>& details) {
                             if (!self || !details || !self->current_)
                                 return;
                             if (!rowID || *rowID != self->current_->id || self->current_->kind != Activity::Kind::app)
                                 return;
                             self->applyContext(*details, *rowID);
                         });
}

void ActivityTracker::lookUpDocument(std::optional<std::int64_t> rowID, qint64 pid, const QString& title) {
    if (pid <= 0 || !rowID)
        return;
    const double start = current_ ? current_->start : 0;
    QPointer<ActivityTracker> self(this);
    platform_.windowDetails().document(pid, title, [self, rowID, start](const std::optional<QString>& path) {
        if (!self || !self->current_)
            return;
        // A late answer belongs to a row that is no longer open.
        if (*rowID != self->current_->id || start != self->current_->start
            || self->current_->kind != Activity::Kind::app)
            return;
        self->applyDocument(path);
    });
}

void ActivityTracker::applyDocument(const std::optional<QString>& path) {
    const Activity before = *current_;
    const bool first = !documentRead_ || documentRead_->first != before.id || documentRead_->second != before.start;
    if (first || !followsDocument(before)) {
        // The row's first document fills it in place.
        if (path && !before.path) {
            Activity row = before;
            row.path = path;
            if (!replaceOpen(row, before))
                return;  // not stored: the next answer tries again
        }
        documentRead_ = {before.id, before.start};
        return;
    }
    if (path == before.path)
        return;
    // The terminal's program went to another file, ended or went to the
    // background: from now on the time is another document's, or none's.
    const double t = now();
    close(t);
    windowTitle_.reset();
    Activity row = before;
    row.id = 0;
    row.start = t;
    row.path = path;
    open(row, t);
    if (current_)
        documentRead_ = {current_->id, current_->start};
}

void ActivityTracker::applyContext(const RichCapture::Details& details, std::int64_t rowID) {
    if (!contextKey_ || contextKey_->first != rowID)
        fill(*current_, details);
    else if (contextKey_->second != details.key())
        restart(*current_, details);
}

void ActivityTracker::fill(Activity row, const RichCapture::Details& details) {
    const Activity before = row;
    if (details.title)
        row.title = details.title;
    if (details.domain)
        row.domain = details.domain;
    else if (RichCapture::replacesTitle(row.bundleID))
        row.domain.reset();
    if (details.path)
        row.path = details.path;
    if (Privacy::isExcluded(row.bundleID, row.domain, row.title))
        makePrivate(row);
    // Not applied: the next answer for this row tries again.
    if (!storeDetails(row, before))
        return;
    setCurrent(row);
    contextKey_ = {row.id, details.key()};
    if (onRecorded)
        onRecorded(row);
    refresh();
}

void ActivityTracker::restart(Activity old, const RichCapture::Details& details) {
    const double t = now();
    close(t);
    windowTitle_.reset();
    Activity row;
    row.start = t;
    row.end = t;
    row.bundleID = old.bundleID;
    row.appName = old.appName;
    row.title = details.title ? details.title : old.title;
    row.domain = details.domain;
    row.kind = Activity::Kind::app;
    row.path = details.path ? details.path : old.path;
    if (Privacy::isExcluded(row.bundleID, row.domain, row.title))
        makePrivate(row);
    open(row, t);
    if (current_)
        contextKey_ = {current_->id, details.key()};
}

bool ActivityTracker::storeDetails(const Activity& updated, const Activity& before) {
    if (!store_ || updated.id == 0)
        return true;
    QString failure;
    try {
        store_->updateDetails(updated);
        return true;
    } catch (const DatabaseError& e) {
        failure = e.description();
    }
    qCCritical(logTracker, "Écriture impossible : %s", qUtf8Printable(failure));
    const bool privatising = updated.kind == Activity::Kind::privateTime && before.kind != Activity::Kind::privateTime;
    if (!privatising)
        return false;  // the open row keeps what is stored

    // A private window's title must not stay stored: try once more, else drop
    // the row and record the same stretch again as private time.
    try {
        store_->updateDetails(updated);
        return true;
    } catch (const DatabaseError&) {
    }
    try {
        store_->remove(updated.id);
    } catch (const DatabaseError& e) {
        qCCritical(logTracker, "Suppression impossible : %s", qUtf8Printable(e.description()));
    }
    Activity fresh = updated;
    fresh.id = 0;
    setCurrent(std::nullopt);
    open(fresh, now());
    carryWindow(updated);
    return false;
}

// ---- failed writes ------------------------------------------------------------

void ActivityTracker::writeEnd(Activity row, double end) {
    const bool keep = end - row.start >= minimumLength;
    if (row.id == 0) {
        // Never stored: kept whole until the store takes it.
        if (keep) {
            row.end = end;
            unsaved_.push_back(row);
        }
        return;
    }
    try {
        if (keep)
            store_->updateEnd(row.id, end);
        else
            store_->remove(row.id);
    } catch (const DatabaseError& e) {
        qCCritical(logTracker, "Clôture impossible : %s", qUtf8Printable(e.description()));
        pendingEnds_[row.id] = {row.start, keep ? std::optional<double>(end) : std::nullopt};
    }
}

void ActivityTracker::retryWrites() {
    const bool openUnstored = current_ && current_->id == 0;
    if (!store_ || (pendingEnds_.empty() && unsaved_.empty() && !openUnstored))
        return;
    std::vector<Activity> stored;
    try {
        for (auto it = pendingEnds_.begin(); it != pendingEnds_.end(); it = pendingEnds_.erase(it)) {
            if (it->second.end)
                store_->updateEnd(it->first, *it->second.end);
            else
                store_->remove(it->first);
        }
        while (!unsaved_.empty()) {
            Activity row = unsaved_.front();
            row.id = store_->insert(row);
            unsaved_.erase(unsaved_.begin());
            adoptID(row.start, row.id);
            stored.push_back(row);
        }
        if (current_ && current_->id == 0) {
            Activity row = *current_;
            row.id = store_->insert(row);
            adoptID(row.start, row.id);
            setCurrent(row);
            stored.push_back(row);
        }
    } catch (const DatabaseError& e) {
        // Still refused: everything stays in memory for the next tick.
        qCDebug(logTracker, "Écriture toujours impossible : %s", qUtf8Printable(e.description()));
    }
    if (pendingEnds_.empty() && unsaved_.empty() && !(current_ && current_->id == 0)) {
        qCInfo(logTracker, "Écritures en attente enregistrées");
        if (heldFileFilled_) {
            HeldWritesFile::clear(heldFile_);
            heldFileFilled_ = false;
        }
    }
    if (onRecorded)
        for (const Activity& row : stored)
            onRecorded(row);
    refresh();
}

void ActivityTracker::setHeldWritesFile(const QString& path) {
    heldFile_ = path;
    if (!heldFile_.isEmpty())
        HeldWritesFile::reserve(heldFile_);
}

HeldWrites ActivityTracker::heldWrites() const { return {unsaved_, pendingEnds_}; }

void ActivityTracker::keepHeldWrites() {
    if (heldFile_.isEmpty())
        return;
    const HeldWrites held = heldWrites();
    if (held.empty()) {
        if (heldFileFilled_)
            HeldWritesFile::clear(heldFile_);
        heldFileFilled_ = false;
        return;
    }
    if (HeldWritesFile::save(heldFile_, held)) {
        heldFileFilled_ = true;
        qCWarning(logTracker, "Écritures en attente gardées pour le prochain démarrage : %s", qUtf8Printable(heldFile_));
    } else {
        qCCritical(logTracker, "Écritures en attente perdues : %s non écrit", qUtf8Printable(heldFile_));
    }
}

void ActivityTracker::adoptHeldWrites() {
    if (heldFile_.isEmpty() || !store_)
        return;
    QStringList problems;
    const HeldWrites held = HeldWritesFile::load(heldFile_, &problems);
    for (const QString& problem : std::as_const(problems))
        qCWarning(logTracker, "Écritures en attente : %s", qUtf8Printable(problem));
    if (held.empty())
        return;
    heldFileFilled_ = true;
    for (const auto& [id, end] : held.ends) {
        // Only the row it was meant for: the same id with the same start. A file
        // that cannot be read now keeps the end for the next try.
        try {
            const std::optional<Activity> stored = store_->activitiesByID(id);
            if (!stored || stored->start != end.start)
                continue;
        } catch (const DatabaseError& e) {
            qCWarning(logTracker, "Lecture impossible : %s", qUtf8Printable(e.description()));
        }
        pendingEnds_[id] = end;
    }
    unsaved_.insert(unsaved_.begin(), held.rows.begin(), held.rows.end());
    qCInfo(logTracker, "Écritures en attente du dernier arrêt : %lld", static_cast<long long>(held.rows.size() + held.ends.size()));
    retryWrites();
}

void ActivityTracker::tidyLeftOpen() {
    if (!store_)
        return;
    try {
        const std::optional<Activity> last = store_->lastRecorded();
        if (last && !(last->end - last->start >= minimumLength)) {
            store_->remove(last->id);
            qCInfo(logTracker, "Activité laissée ouverte par un arrêt brutal supprimée (moins d'une seconde)");
        }
    } catch (const DatabaseError& e) {
        qCWarning(logTracker, "Activité laissée ouverte non vérifiée : %s", qUtf8Printable(e.description()));
    }
}

// ---- publication --------------------------------------------------------------

void ActivityTracker::makePrivate(Activity& activity) {
    activity.kind = Activity::Kind::privateTime;
    activity.title.reset();
    activity.domain.reset();
    activity.path.reset();
    activity.url.reset();
}

void ActivityTracker::setCurrent(std::optional<Activity> activity) {
    current_ = std::move(activity);
    Q_EMIT currentChanged();
}

void ActivityTracker::setSuspended(bool value) {
    if (suspended_ == value)
        return;
    suspended_ = value;
    Q_EMIT suspendedChanged();
}

void ActivityTracker::setPausedUntil(std::optional<double> value) {
    if (pausedUntil_ == value)
        return;
    pausedUntil_ = value;
    Q_EMIT pausedUntilChanged();
}
