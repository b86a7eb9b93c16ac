#include "focus/FocusController.h"

#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/IdleTime.h"
#include "platform/Log.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "storage/Database.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {
const QString breakEveryKey = QStringLiteral("breakEveryMinutes");
const QString notificationsRequestedKey = QStringLiteral("notificationsRequested");
}

FocusController::FocusController(QObject* parent) : QObject(parent), now_(Clock::shared().now()) {}

FocusController::FocusController(Database* db, ActivityTracker* tracker, Catalog* catalog, ProjectStore* projects,
                                 QObject* parent)
    : QObject(parent), now_(Clock::shared().now()), db_(db), tracker_(tracker), catalog_(catalog),
      projects_(projects) {}

FocusController::~FocusController() = default;

// ---- published state ------------------------------------------------------

void FocusController::setSession(const std::optional<FocusSession>& value) {
    session_ = value;
    Q_EMIT sessionChanged();
}

void FocusController::setNow(double value) {
    now_ = value;
    Q_EMIT nowChanged();
}

void FocusController::publishBreak(const std::optional<BreakRecord>& value) {
    activeBreak_ = value;
    Q_EMIT activeBreakChanged();
}

void FocusController::setActiveBreak(const std::optional<BreakRecord>& value) { publishBreak(value); }

void FocusController::extendBreak() {
    if (!activeBreak_)
        return;
    BreakRecord lengthened = *activeBreak_;
    lengthened.plannedEnd += breakLength;
    publishBreak(lengthened);
}

std::optional<double> FocusController::remaining() const {
    if (!session_ || !session_->plannedEnd)
        return std::nullopt;
    return std::max(0.0, *session_->plannedEnd - now_);
}

double FocusController::elapsed() const { return session_ ? now_ - session_->start : 0; }

std::optional<Project> FocusController::project() const {
    if (!projects_ || !session_ || !session_->projectID)
        return std::nullopt;
    for (const Project& p : projects_->projects())
        if (p.id == *session_->projectID)
            return p;
    return std::nullopt;
}

void FocusController::loadDemo(const std::optional<FocusSession>& session, const std::optional<BreakRecord>& activeBreak,
                               double now) {
    setSession(session);
    publishBreak(activeBreak);
    setNow(now);
}

// ---- the tick -------------------------------------------------------------

void FocusController::start() {
    recoverOpenSession();
    if (timer_)
        return;
    timer_ = Clock::shared().makeTimer();
    // The timer belongs to the controller, so it never fires into a destroyed one.
    timer_->start(5.0, 1.0, true, [this] { tick(); });
}

double FocusController::idleSeconds() {
    IdleTime& idle = idle_ ? *idle_ : Platform::shared().idleTime();
    return idle.secondsSinceLastInput();
}

void FocusController::tick() {
    // Preferences changed outside this program count from the next tick on.
    Settings::standard().refresh();
    const double t = Clock::shared().now();
    setNow(t);
    const double i = idleSeconds();

    if (session_ && session_->plannedEnd && t >= *session_->plannedEnd) {
        stopFocus(*session_->plannedEnd);
        notify(tr("Session terminée"), tr("Bravo ! Pensez à faire une courte pause."));
    }
    if (session_)
        checkDistraction(t);
    if (activeBreak_)
        breakStep(t, i);
    else
        trackWork(t, i);
}

void FocusController::recoverOpenSession() {
    if (!db_)
        return;
    std::vector<FocusSession> open;
    try {
        db_->forEachRow(QStringLiteral("SELECT id, start, planned_end, project_id FROM focus_session "
                                       "WHERE end IS NULL ORDER BY start DESC"),
                        {}, [&](const Row& row) {
                            FocusSession s;
                            s.id = row.int64(0);
                            s.start = row.real(1);
                            const double plannedEnd = row.real(2);
                            // An open-ended session is stored with its planned end at its start.
                            if (plannedEnd != s.start)
                                s.plannedEnd = plannedEnd;
                            s.projectID = row.optionalInt64(3);
                            open.push_back(s);
                        });
    } catch (const DatabaseError& error) {
        qCCritical(logFocus, "Session de focus ouverte illisible : %s", qUtf8Printable(error.description()));
        return;
    }
    if (open.empty())
        return;
    // Only the newest can still be running; each older one ended, at the latest,
    // when the next one began.
    const double now = Clock::shared().now();
    for (std::size_t i = 1; i < open.size(); ++i)
        closeOlderOpenSession(open[i], std::min(now, open[i - 1].start));
    const FocusSession& found = open.front();
    setSession(found);
    // A session due while the program was not running ends at its planned end, quietly.
    if (found.plannedEnd && *found.plannedEnd <= now)
        stopFocus(*found.plannedEnd);
}

FocusSession FocusController::endedInterrupted(FocusSession s, double limit, std::optional<double> lastActivityEnd) {
    if (s.plannedEnd && *s.plannedEnd <= limit) {
        s.end = std::max(s.start, *s.plannedEnd);
        s.outcome = FocusSession::Outcome::completed;
        return s;
    }
    const double at = std::clamp(lastActivityEnd.value_or(s.start), s.start, std::max(s.start, limit));
    const bool completed = !s.plannedEnd || at >= *s.plannedEnd;
    s.end = completed && s.plannedEnd ? *s.plannedEnd : at;
    s.outcome = completed ? FocusSession::Outcome::completed : FocusSession::Outcome::stopped;
    return s;
}

void FocusController::closeOlderOpenSession(const FocusSession& session, double limit) {
    try {
        std::optional<double> lastEnd;
        db_->forEachRow(QStringLiteral("SELECT MAX(MIN(end, ?)) FROM activity WHERE end > ? AND start < ?"),
                        {limit, session.start, limit}, [&](const Row& row) {
                            if (!row.isNull(0))
                                lastEnd = row.real(0);
                        });
        const FocusSession ended = endedInterrupted(session, limit, lastEnd);
        db_->run(QStringLiteral("UPDATE focus_session SET end = ?, outcome = ? WHERE id = ?"),
                 {*ended.end, FocusSession::rawValue(*ended.outcome), ended.id});
        qCInfo(logFocus, "Session de focus laissée ouverte close (%s)", qUtf8Printable(FocusSession::rawValue(*ended.outcome)));
    } catch (const DatabaseError& error) {
        qCCritical(logFocus, "Session de focus ouverte impossible à clore : %s", qUtf8Printable(error.description()));
    }
}

// ---- sessions -------------------------------------------------------------

std::optional<double> FocusController::plannedEnd(double at, std::int64_t minutes) {
    // Checked before any use: agents and links can send any number.
    std::int64_t seconds = 0;
    if (__builtin_mul_overflow(minutes, std::int64_t(60), &seconds))
        return std::nullopt;
    const double end = at + static_cast<double>(seconds);
    if (!std::isfinite(end) || ProgramCalendar::sanitized(end) != end)
        return std::nullopt;
    return end;
}

bool FocusController::projectExists(std::int64_t id) const {
    if (db_) {
        try {
            return !db_->query(QStringLiteral("SELECT id FROM project WHERE id = ?"), {id},
                               [](const Row& row) { return row.int64(0); })
                        .empty();
        } catch (const DatabaseError&) {
            return true;  // the insert tells
        }
    }
    if (!projects_)
        return true;
    const std::vector<Project>& all = projects_->projects();
    return std::any_of(all.begin(), all.end(), [id](const Project& p) { return p.id == id; });
}

bool FocusController::startFocus(std::optional<std::int64_t> minutes, std::optional<std::int64_t> project, double at) {
    std::optional<double> end;
    if (minutes) {
        end = plannedEnd(at, *minutes);
        if (!end) {
            qCCritical(logFocus, "Focus refusé : une durée de %lld min ne finit à aucune date",
                       static_cast<long long>(*minutes));
            return false;
        }
    }
    if (session_)
        stopFocus(at);
    // A project deleted since it was chosen: the session runs and is stored without it.
    if (project && !projectExists(*project)) {
        qCInfo(logFocus, "Projet %lld supprimé : la session démarre sans projet", static_cast<long long>(*project));
        project.reset();
    }

    FocusSession s;
    s.start = at;
    s.plannedEnd = end;
    s.projectID = project;
    if (db_) {
        try {
            s.id = db_->run(QStringLiteral("INSERT INTO focus_session (start, planned_end, project_id) VALUES (?, ?, ?)"),
                            {s.start, s.plannedEnd.value_or(s.start), SQLValue::optional(project)});
        } catch (const DatabaseError& error) {
            // The session runs all the same, in memory only.
            s.id = 0;
            qCCritical(logFocus, "Session de focus impossible à enregistrer : %s", qUtf8Printable(error.description()));
        }
    }
    setSession(s);
    setNow(at);
    distractionSince_.reset();
    notifiedThisEpisode_ = false;

    Settings& settings = Settings::standard();
    if (canNotify() && !settings.boolValue(notificationsRequestedKey, false)) {
        settings.setValue(notificationsRequestedKey, true);
        Notifier::shared().requestAuthorization([](bool) {});
    }
    qCInfo(logFocus, "Focus démarré (%lld min)", static_cast<long long>(minutes.value_or(0)));
    return true;
}

void FocusController::stopFocus(double at) {
    if (!session_)
        return;
    FocusSession s = *session_;
    const bool completed = !s.plannedEnd || at >= *s.plannedEnd;
    // A planned session stopped late ends at its planned end, and never before
    // it began (a length of zero or less from a link).
    s.end = std::max(s.start, (completed && s.plannedEnd) ? *s.plannedEnd : at);
    s.outcome = completed ? FocusSession::Outcome::completed : FocusSession::Outcome::stopped;
    const QString outcome = FocusSession::rawValue(*s.outcome);
    if (db_ && s.id != 0) {
        try {
            db_->run(QStringLiteral("UPDATE focus_session SET end = ?, outcome = ? WHERE id = ?"), {*s.end, outcome, s.id});
        } catch (const DatabaseError& error) {
            qCCritical(logFocus, "Fin de session de focus impossible à enregistrer : %s",
                       qUtf8Printable(error.description()));
        }
    }
    setSession(std::nullopt);
    setNow(at);
    qCInfo(logFocus, "Focus terminé (%s)", qUtf8Printable(outcome));
}

// ---- distraction notice ---------------------------------------------------

void FocusController::checkDistraction(double at) {
    const auto endEpisode = [this] {
        distractionSince_.reset();
        notifiedThisEpisode_ = false;
    };
    if (!tracker_ || !tracker_->current() || !catalog_ || !projects_) {
        endEpisode();
        return;
    }
    const Activity activity = *tracker_->current();
    const std::vector<Classified> items = catalog_->classify({activity}, projects_->projects());
    if (items.empty() || !items.front().category || !items.front().category->isDistraction) {
        endEpisode();
        return;
    }
    if (!distractionSince_)
        distractionSince_ = at;
    if (!notifiedThisEpisode_ && at - *distractionSince_ > distractionGrace) {
        notifiedThisEpisode_ = true;
        const std::optional<Project> p = project();
        const QString name = p ? p->name : tr("votre session");
        notify(tr("Retour à %1 ?").arg(name), tr("%1 vous a peut-être distrait.").arg(activity.label()));
    }
}

// ---- breaks and work stretches --------------------------------------------

double FocusController::breakEvery() const {
    const Settings& settings = Settings::standard();
    if (!settings.contains(breakEveryKey))
        return 3600;
    // In doubles: a stored number of any size gives a length, never an overflow.
    return std::max(0.0, static_cast<double>(settings.intValue(breakEveryKey, 60)) * 60.0);
}

void FocusController::trackWork(double at, double idleFor) {
    if (idleFor >= stretchEndsAfterIdle) {
        workSince_.reset();
        return;
    }
    if (!tracker_ || !tracker_->current())
        return;
    // Idle time neither grows nor ends the stretch.
    if (tracker_->current()->kind == Activity::Kind::idle)
        return;
    if (!workSince_)
        workSince_ = at - idleFor;
    const double every = breakEvery();
    if (every == 0)
        return;
    // No break during a session: the stretch keeps growing and the first tick
    // after the session proposes it.
    if (at - *workSince_ >= every && !session_)
        beginBreak(at, true);
}

void FocusController::breakStep(double at, double idleFor) {
    BreakRecord b = *activeBreak_;
    if (idleFor >= 5)
        b.idleSeconds += 5;
    publishBreak(b);
    if (at >= b.plannedEnd)
        endBreak(at, false);
}

void FocusController::beginBreak(double at, bool showPanel) {
    if (activeBreak_)
        return;
    BreakRecord b;
    b.start = at;
    b.plannedEnd = at + breakLength;
    if (db_) {
        try {
            b.id = db_->run(QStringLiteral("INSERT INTO pause (start) VALUES (?)"), {at});
        } catch (const DatabaseError& error) {
            b.id = 0;
            qCCritical(logFocus, "Pause impossible à enregistrer : %s", qUtf8Printable(error.description()));
        }
    }
    publishBreak(b);
    qCInfo(logFocus, "Pause proposée");
    if (showPanel && panelFactory_) {
        breakPanel_ = panelFactory_(*this);
        if (breakPanel_)
            breakPanel_->present();
    }
}

bool FocusController::breakTaken(double idleSeconds, double length) { return length > 0 && idleSeconds >= 0.8 * length; }

void FocusController::endBreak(double at, bool skipped) {
    if (!activeBreak_)
        return;
    BreakRecord b = *activeBreak_;
    b.end = at;
    // Measured on the length actually spent, whatever was planned.
    b.taken = !skipped && breakTaken(b.idleSeconds, at - b.start);
    if (db_ && b.id != 0) {
        try {
            db_->run(QStringLiteral("UPDATE pause SET end = ?, taken = ? WHERE id = ?"),
                     {at, b.taken ? 1 : 0, b.id});
        } catch (const DatabaseError& error) {
            qCCritical(logFocus, "Fin de pause impossible à enregistrer : %s", qUtf8Printable(error.description()));
        }
    }
    publishBreak(std::nullopt);
    workSince_.reset();
    if (breakPanel_) {
        // Forgotten before it closes, so a panel that reports its closing finds no panel.
        std::unique_ptr<BreakPanel> panel = std::move(breakPanel_);
        panel->dismiss();
    }
    qCInfo(logFocus, "Pause terminée (%s)", b.taken ? "prise" : "sautée");
}

// ---- statistics -----------------------------------------------------------

FocusStats FocusController::stats(double from, double to) const {
    if (!db_)
        return {};
    return FocusStatistics::read(*db_, from, to, Clock::shared().now(),
                                 session_ && session_->id != 0 ? std::optional<std::int64_t>(session_->id) : std::nullopt);
}

double FocusController::longestStretch(std::vector<FocusStatistics::Interval> intervals, double gap) {
    return FocusStatistics::longestStretch(std::move(intervals), gap);
}

// ---- notifications --------------------------------------------------------

bool FocusController::canNotify() { return AppIdentity::isOwn(); }

void FocusController::notify(const QString& title, const QString& body) {
    if (!canNotify())
        return;
    Notifier::shared().post(QUuid::createUuid().toString(QUuid::WithoutBraces), title, body);
}
