#pragma once
// The histories the day-model tests and the history benchmark share: four
// projects priced every way (a day rate rounded to half days, an hourly rate
// rounded to quarter hours, an hourly rate with odd cents, one not billable),
// and a randomized history of overlapping, idle, private, manual and
// cross-midnight rows from two machines with assignments, notes and marks.
#include "classification/Catalog.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QRandomGenerator>
#include <array>
#include <vector>

namespace SampleHistory {

// The four projects, in this order, named by `names`.
inline std::vector<std::int64_t> projects(ProjectStore& store, const std::array<const char*, 4>& names) {
    const auto save = [&](const char* name, Project::RateKind kind, std::int64_t rate, Project::Rounding r,
                          bool billable) {
        Project p;
        p.name = QString::fromUtf8(name);
        p.rateKind = kind;
        p.rateCents = rate;
        p.rounding = r;
        p.billable = billable;
        return store.save(p);
    };
    return {save(names[0], Project::RateKind::day, 55000, Project::Rounding::halfDay, true),
            save(names[1], Project::RateKind::hour, 6500, Project::Rounding::quarterHour, true),
            save(names[2], Project::RateKind::hour, 8333, Project::Rounding::none, true),
            save(names[3], Project::RateKind::hour, 0, Project::Rounding::none, false)};
}

// `days` days before the day of `now` and that day up to `now`, in one
// transaction; returns the activity ids in insertion order.
inline std::vector<std::int64_t> rows(Database& db, ActivityStore& store, Catalog& catalog,
                                      const std::vector<std::int64_t>& projectIDs, const ProgramCalendar& cal,
                                      double now, int days, QRandomGenerator& random) {
    struct Source {
        const char* bundle;
        const char* app;
        const char* domain;
    };
    const Source sources[] = {{"com.microsoft.vscode", "Code", nullptr},
                              {"org.mozilla.firefox", "Firefox", "figma.com"},
                              {"org.mozilla.firefox", "Firefox", "youtube.com"},
                              {"com.tinyspeck.slackmacgap", "Slack", nullptr},
                              {"com.apple.mail", "Mail", nullptr},
                              {"org.gnome.Nautilus", "Fichiers", nullptr}};
    const char* words[] = {"Karvel", "Lumen", "Ostra", "divers"};
    std::vector<std::int64_t> ids;
    db.transaction([&] {
        const double first = cal.startOfDay(cal.addDays(now, -days));
        for (int d = 0; d <= days; ++d) {
            const double day = cal.startOfDay(cal.addDays(first, d));
            double t0 = day + 7 * 3600 + random.bounded(3 * 3600);
            // Some days run past midnight.
            const double stop = d == days ? now : day + (random.bounded(4) == 0 ? 25 : 17) * 3600;
            while (t0 < stop) {
                const Source& s = sources[random.bounded(6)];
                Activity a;
                a.start = t0 + random.bounded(1000) / 1000.0;
                a.end = a.start + 1 + random.bounded(1200) + random.bounded(1000) / 1000.0;
                a.bundleID = QString::fromUtf8(s.bundle);
                a.appName = QString::fromUtf8(s.app);
                if (s.domain)
                    a.domain = QString::fromUtf8(s.domain);
                a.title = QStringLiteral("%1 %2").arg(QString::fromUtf8(words[random.bounded(4)])).arg(random.bounded(5));
                switch (random.bounded(12)) {
                case 0:
                    a.kind = Activity::Kind::idle;
                    a.appName = QStringLiteral("Inactif");
                    a.bundleID.reset();
                    a.title.reset();
                    a.domain.reset();
                    break;
                case 1:
                    a.kind = Activity::Kind::privateTime;
                    a.title.reset();
                    break;
                case 2:
                    // Time entered by hand, often over the recorded time before it.
                    a.kind = Activity::Kind::manual;
                    a.bundleID.reset();
                    a.appName = QStringLiteral("Rendez-vous");
                    a.start -= random.bounded(1200);
                    break;
                default:
                    break;
                }
                ids.push_back(store.insert(a));
                // Overlaps: the next row sometimes starts before this one ends.
                t0 = random.bounded(5) == 0 ? a.start + (a.end - a.start) / 2 : a.end + random.bounded(60);
            }
        }
        for (std::int64_t id : ids) {
            const int pick = int(random.bounded(40));
            if (pick == 0)
                db.run(QStringLiteral("UPDATE activity SET device = 'second' WHERE id = ?"), {id});
            if (pick < 3)
                catalog.writeAssignments({id}, projectIDs[random.bounded(4)], std::nullopt, QStringLiteral("manual"));
            else if (pick == 3)
                catalog.writeAssignments({id}, projectIDs[random.bounded(4)], std::nullopt, QStringLiteral("active"));
            else if (pick == 4)
                db.run(QStringLiteral("INSERT INTO assignment (activity_id, source, note) VALUES (?, 'note', 'appel')"),
                       {id});
            if (random.bounded(6) == 0)
                db.run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, ?)"),
                       {id, random.bounded(2) ? QStringLiteral("billed") : QStringLiteral("paid")});
        }
    });
    store.refresh();
    return ids;
}

}  // namespace SampleHistory
