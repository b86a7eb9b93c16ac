#pragma once
#include "../classification/Fixtures.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <gtest/gtest.h>

// A day of Paris in a temporary database, read as the day page reads it.
class DayStoreTest : public ::testing::Test {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    // Thursday 22 October 2026, 15:00: Tuesday the 20th is a whole past day.
    FakeClock clock{parisCalendar().date(2026, 10, 22, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};

    void SetUp() override {
        Clock::setShared(&clock);
        store.refresh();
    }
    void TearDown() override { Clock::setShared(nullptr); }

    std::int64_t project(const QString& name, bool billable = false, bool archived = false,
                         const QString& color = QStringLiteral("teal")) {
        Project p;
        p.name = name;
        p.billable = billable;
        p.archived = archived;
        p.color = color;
        return projects.save(p);
    }
    std::int64_t insert(const Activity& a) { return store.insert(a); }
    static Activity manual(double start, double end, const QString& label) {
        Activity a;
        a.kind = Activity::Kind::manual;
        a.appName = label;
        a.start = start;
        a.end = end;
        return a;
    }
    std::int64_t count(const QString& sql) {
        std::int64_t n = -1;
        t.db().forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    }
    std::vector<Block> blocks() { return Insights::blocks(ws.day(tuesday(12))); }
    // The day's block holding that activity.
    Block blockOf(std::int64_t id) {
        for (const Block& b : blocks())
            for (std::int64_t a : b.activityIDs())
                if (a == id)
                    return b;
        ADD_FAILURE() << "no block holds " << id;
        return {};
    }
};
