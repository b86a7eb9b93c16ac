#pragma once
#include "../classification/Fixtures.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <gtest/gtest.h>

// A temporary database with two clients' projects, a Paris clock on Thursday
// 22 October 2026 at 15:00, and the stores the sidebar and the search use.
class SidebarFixture : public ::testing::Test {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    FakeClock clock{parisCalendar().date(2026, 10, 22, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::int64_t karvel = 0;   // client
    std::int64_t refonte = 0;  // Karvel's billable project
    std::int64_t lostec = 0;   // a project without client, not billable

    void SetUp() override {
        Clock::setShared(&clock);
        store.refresh();
        Client c;
        c.name = QStringLiteral("Atelier Karvel");
        ASSERT_TRUE(projects.save(c));
        karvel = projects.clients().front().id;
        Project p;
        p.name = QStringLiteral("Refonte");
        p.clientID = karvel;
        p.billable = true;
        refonte = projects.save(p);
        Project q;
        q.name = QStringLiteral("Lostec");
        q.billable = false;
        lostec = projects.save(q);
    }
    void TearDown() override { Clock::setShared(nullptr); }

    double today(int hour, int minute = 0) { return parisCalendar().date(2026, 10, 22, hour, minute); }
    std::int64_t insert(const Activity& a) { return store.insert(a); }
    std::int64_t count(const QString& sql) {
        std::int64_t n = -1;
        t.db().forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    }
    // Each activity's kind, name, assignment project, category, source and note, as one text.
    QString snapshot() {
        QStringList rows;
        t.db().forEachRow(QStringLiteral("SELECT a.id, a.kind, a.app_name, IFNULL(s.project_id, 'x'), "
                                         "IFNULL(s.category_id, 'x'), IFNULL(s.source, 'x'), IFNULL(s.note, 'x') "
                                         "FROM activity a LEFT JOIN assignment s ON s.activity_id = a.id ORDER BY a.id"),
                          {}, [&](const Row& r) {
                              QStringList cells;
                              for (int i = 0; i < 7; ++i)
                                  cells << r.text(i, QStringLiteral("?"));
                              rows << cells.join(QLatin1Char('|'));
                          });
        return rows.join(QLatin1Char('\n'));
    }
};
