#include "selfcheck/FocusCheck.h"

#include "classification/Catalog.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeNotifier.h"
#include "selfcheck/SelfCheck.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QStringList>
#include <cmath>
#include <memory>

namespace CommandLineTools {

int testFocus() {
    SelfCheck c;
    // The controller reads and writes preferences and may post: neither reaches the user.
    TemporarySettings standard;
    FakeNotifier notifier;

    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(SelfCheck::temporaryPath(QStringLiteral("focus"), QStringLiteral(".sqlite")));
    } catch (const DatabaseError& error) {
        return SelfCheck::setupFailure(error.description());
    }
    Catalog catalog(db.get());
    ProjectStore projects(db.get());
    FocusController focus;
    focus.setDatabase(db.get());
    focus.setCatalog(&catalog);
    focus.setProjects(&projects);

    const double day = Format::calendar().startOfDay(Clock::shared().now());
    const auto at = [day](double offset) { return day + offset; };

    // 09:00, 25 minutes, stopped after its planned end; 10:00, 50 minutes, stopped after 10.
    focus.startFocus(25, std::nullopt, at(32400));
    focus.stopFocus(at(34200));
    focus.startFocus(50, std::nullopt, at(36000));
    focus.stopFocus(at(36600));

    // Three breaks: 250 s of 300 away, 200 s of 300, and one skipped.
    const auto playBreak = [&](double start, double idle, double length, bool skipped) {
        focus.beginBreak(at(start), false);
        if (std::optional<BreakRecord> b = focus.activeBreak()) {
            b->idleSeconds = idle;
            focus.setActiveBreak(b);
        }
        focus.endBreak(at(start + length), skipped);
    };
    playBreak(39600, 250, 300, false);
    playBreak(43200, 200, 300, false);
    playBreak(46800, 0, 30, true);

    QStringList outcomes;
    try {
        db->forEachRow(QStringLiteral("SELECT outcome FROM focus_session ORDER BY start"), {}, [&](const Row& row) {
            outcomes.append(row.text(0, QString()));
        });
    } catch (const DatabaseError& error) {
        return SelfCheck::setupFailure(error.description());
    }
    QStringList quoted;
    for (const QString& outcome : outcomes)
        quoted.append(QLatin1Char('"') + outcome + QLatin1Char('"'));
    c.check(QStringLiteral("Sessions enregistrées : [") + quoted.join(QStringLiteral(", ")) + QLatin1Char(']'),
            outcomes == QStringList{QStringLiteral("completed"), QStringLiteral("stopped")});

    const FocusStats stats = focus.stats(day, day + 86400);
    c.check(QStringLiteral("Temps en focus 35 min (") + Format::duration(stats.focusTime) + QLatin1Char(')'),
            std::abs(stats.focusTime - 2100) <= 1);
    c.check(QStringLiteral("1 terminée, 1 interrompue (%1, %2)").arg(stats.completed).arg(stats.interrupted),
            stats.completed == 1 && stats.interrupted == 1);
    c.check(QStringLiteral("Pauses : 1 prise, 2 sautées (%1, %2)").arg(stats.breaksTaken).arg(stats.breaksSkipped),
            stats.breaksTaken == 1 && stats.breaksSkipped == 2);
    c.check(QStringLiteral("Règle des 80 % : 240/300 prise, 239/300 sautée"),
            FocusController::breakTaken(240, 300) && !FocusController::breakTaken(239, 300));

    const double longest = FocusController::longestStretch(
        {{at(32400), at(36000)}, {at(36060), at(39600)}, {at(39900), at(41400)}}, FocusController::stretchGap);
    c.check(QStringLiteral("Plus longue période : 2 h malgré un trou d'1 min"), std::abs(longest - 7200) <= 1);

    return c.exitStatus();
}

}
