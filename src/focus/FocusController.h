#pragma once
#include "focus/BreakPanel.h"
#include "focus/FocusSession.h"
#include "focus/FocusStats.h"
#include "storage/Project.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ActivityTracker;
class Catalog;
class Database;
class IdleTime;
class ProjectStore;
class Timer;

// The focus and break state machine: timed or open-ended focus sessions stored
// in focus_session, the end of a planned session on time, one notice per
// distraction episode, and breaks proposed after a stretch of continuous work,
// stored in pause. Everything moves on a five-second tick. Main thread only.
class FocusController : public QObject {
    Q_OBJECT
public:
    // A break lasts five minutes unless lengthened, by five minutes each time.
    static constexpr double breakLength = 300;
    // Input this old ends a work stretch.
    static constexpr double stretchEndsAfterIdle = 300;
    // A distraction episode gets its notice once it is older than this.
    static constexpr double distractionGrace = 30;
    // Holes shorter than this do not break a stretch of recorded work.
    static constexpr double stretchGap = 120;

    // Without collaborators: they can be given later with the setters (the
    // self-check and the page renderer build controllers that way).
    explicit FocusController(QObject* parent = nullptr);
    FocusController(Database* db, ActivityTracker* tracker, Catalog* catalog, ProjectStore* projects,
                    QObject* parent = nullptr);
    ~FocusController() override;

    void setDatabase(Database* db) { db_ = db; }
    void setTracker(ActivityTracker* tracker) { tracker_ = tracker; }
    void setCatalog(Catalog* catalog) { catalog_ = catalog; }
    void setProjects(ProjectStore* projects) { projects_ = projects; }
    // The idle reading; the platform's unless given. Not owned.
    void setIdleTime(IdleTime* idle) { idle_ = idle; }
    // How the break panel is made; without one no panel is shown.
    void setBreakPanelFactory(BreakPanelFactory factory) { panelFactory_ = std::move(factory); }

    // Published state.
    const std::optional<FocusSession>& session() const { return session_; }
    const std::optional<BreakRecord>& activeBreak() const { return activeBreak_; }
    double now() const { return now_; }
    // Views lengthen the break by writing it back; the tick reads it afresh.
    void setActiveBreak(const std::optional<BreakRecord>& value);
    // "+ 5 min": the planned end of the break in progress 300 s later.
    void extendBreak();

    // Seconds until the planned end, never negative; none without a planned session.
    std::optional<double> remaining() const;
    // Seconds since the session began, 0 without a session.
    double elapsed() const;
    // The running session's project, when the project store has it.
    std::optional<Project> project() const;
    std::optional<double> workSince() const { return workSince_; }
    BreakPanel* breakPanel() const { return breakPanel_.get(); }
    std::optional<double> distractionSince() const { return distractionSince_; }

    // Recovers the session left open by the last run, then ticks every 5 s.
    void start();
    Timer* timer() const { return timer_.get(); }
    // One step: ends a due session, watches distractions, runs breaks and stretches.
    void tick();

    // The planned end of a session of `minutes` started at `at` (zero or
    // negative minutes give an end at or before its start), or none when it
    // cannot be represented: minutes × 60 beyond 64 bits, or an end outside the
    // years 1 to 9999 that every date of the program lies in.
    static std::optional<double> plannedEnd(double at, std::int64_t minutes);
    // Starts a session planned for `minutes` (none: open-ended), stopping a running
    // one first. A length whose end cannot be represented starts nothing and
    // answers false.
    bool startFocus(std::optional<std::int64_t> minutes, std::optional<std::int64_t> project, double at);
    void stopFocus(double at);

    void beginBreak(double at, bool showPanel);
    void endBreak(double at, bool skipped);
    // A break counts as taken when the user stayed away for 80 % of its length.
    static bool breakTaken(double idleSeconds, double length);

    FocusStats stats(double from, double to) const;
    // How a session left open by an earlier run is ended at recovery when a newer
    // one replaced it: at its planned end when it was reached before `limit` (the
    // next session's start, or now), else at the last recorded activity before
    // `limit` (`lastActivityEnd`, none without any: its start), by the rules of stopFocus.
    static FocusSession endedInterrupted(FocusSession session, double limit, std::optional<double> lastActivityEnd);
    static double longestStretch(std::vector<FocusStatistics::Interval> intervals, double gap);

    // For the page renderer: sets the published values, nothing stored or posted.
    void loadDemo(const std::optional<FocusSession>& session, const std::optional<BreakRecord>& activeBreak,
                  double now);

Q_SIGNALS:
    void sessionChanged();
    void activeBreakChanged();
    void nowChanged();

private:
    void recoverOpenSession();
    void closeOlderOpenSession(const FocusSession& session, double limit);
    void checkDistraction(double at);
    void trackWork(double at, double idleFor);
    void breakStep(double at, double idleFor);
    double breakEvery() const;
    void notify(const QString& title, const QString& body);
    static bool canNotify();
    double idleSeconds();

    void setSession(const std::optional<FocusSession>& value);
    void setNow(double value);
    void publishBreak(const std::optional<BreakRecord>& value);

    std::optional<FocusSession> session_;
    std::optional<BreakRecord> activeBreak_;
    double now_;
    Database* db_ = nullptr;
    ActivityTracker* tracker_ = nullptr;
    Catalog* catalog_ = nullptr;
    ProjectStore* projects_ = nullptr;
    bool projectExists(std::int64_t id) const;
    IdleTime* idle_ = nullptr;
    std::unique_ptr<Timer> timer_;
    std::optional<double> workSince_;
    std::optional<double> distractionSince_;
    bool notifiedThisEpisode_ = false;
    BreakPanelFactory panelFactory_;
    std::unique_ptr<BreakPanel> breakPanel_;
};
