#pragma once
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QTimeZone>

// A database with its stores, Paris time, on a clock standing at Thursday
// 22 October 2026, 15:00.
struct ProjectsFixture {
    struct Zone {
        Zone() { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
        ~Zone() { ProgramCalendar::setCurrentZone(std::nullopt); }
    } zone;
    TemporarySettings settings;
    ProgramCalendar cal = ProgramCalendar::french();
    FakeClock clock{cal.date(2026, 10, 22, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};

    ProjectsFixture() {
        Clock::setShared(&clock);
        store.refresh();
    }
    ~ProjectsFixture() { Clock::setShared(nullptr); }

    double at(int day, int hour, int minute = 0) { return cal.date(2026, 10, day, hour, minute, 0); }

    std::int64_t count(const QString& sql) {
        std::int64_t n = -1;
        t.db().forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    }

    std::int64_t work(double start, double end, const QString& title = QStringLiteral("Devis")) {
        Activity a;
        a.bundleID = QStringLiteral("org.gnome.TextEditor");
        a.appName = QStringLiteral("Éditeur de texte");
        a.title = title;
        a.start = start;
        a.end = end;
        return store.insert(a);
    }

    std::int64_t project(const QString& name, std::optional<std::int64_t> budgetMinutes = std::nullopt) {
        Project p;
        p.name = name;
        p.budgetMinutes = budgetMinutes;
        return projects.save(p);
    }

    Rule titleRule(const QString& word, std::int64_t projectID) {
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = word;
        r.projectID = projectID;
        return r;
    }
};
