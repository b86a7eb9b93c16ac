#pragma once
#include "../support/TempDatabase.h"
#include "capture/ActivityTracker.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ActivityStore.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// A recorder over a temporary database and the fake platform, with the clock
// and the calendar pinned: Monday 19 October 2026, Paris time.
class TrackerFixture : public ::testing::Test {
protected:
    TrackerFixture() {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        base = ProgramCalendar::french().date(2026, 10, 19, 10, 0);
        clock.set(base);
        Clock::setShared(&clock);
        store.refresh();
    }
    ~TrackerFixture() override {
        tracker.reset();
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }

    static FrontApp app(const QString& id, const QString& name, const std::optional<QString>& title, qint64 pid = 10) {
        return FrontApp{id, name, pid, title, std::nullopt};
    }
    static FrontApp editor(const std::optional<QString>& title = QStringLiteral("a.txt")) {
        return app(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Éditeur"), title, 10);
    }

    void makeTracker() {
        tracker = std::make_unique<ActivityTracker>(&store, platform);
        tracker->onRecorded = [this](const Activity& a) { recorded.push_back(a); };
        tracker->onReturnFromIdle = [this](const Activity& a) { returns.push_back(a); };
        tracker->onCallEnded = [this](const QString& name, double s, double e) { calls.push_back({name, s - base, e - base}); };
    }
    // Puts `front` in front, then starts the recorder at the base time.
    void startWith(const std::optional<FrontApp>& front) {
        platform.front.front = front;
        makeTracker();
        tracker->start();
    }
    void at(double offset) { clock.set(base + offset); }
    void tickAt(double offset, double idle = 0) {
        at(offset);
        platform.idle.seconds = idle;
        tracker->tick();
    }
    void settle() { QCoreApplication::processEvents(); }

    std::vector<Activity> rows() { return store.activities(base - 86400 * 3, base + 86400 * 3); }

    struct Call {
        QString name;
        double start, end;
        bool operator==(const Call&) const = default;
    };

    TemporarySettings settings;
    FakeClock clock;
    FakePlatform platform;
    TempDatabase temp;
    ActivityStore store{temp.db()};
    double base = 0;
    std::unique_ptr<ActivityTracker> tracker;
    std::vector<Activity> recorded;
    std::vector<Activity> returns;
    std::vector<Call> calls;
};
