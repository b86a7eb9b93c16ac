#pragma once
#include "classification/Catalog.h"
#include "platform/Clock.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QDate>
#include <QFile>
#include <QString>

// The plain long history the idling benchmarks read: `perDay` rows a day from
// 8:00, a row every 80 s (one in twenty idle), none after now, written in one
// statement; one project, "Refonte Karvel", with a title rule "karvel".
namespace IdleHistory {

constexpr int perDay = 430;

inline QString path(const QString& folder, int days) {
    return folder + QStringLiteral("/idle-%1d-%2.sqlite").arg(days).arg(QDate::currentDate().toString(Qt::ISODate));
}

// `days` days ending today into a fresh file; returns the project's id.
inline std::int64_t generate(const QString& path, int days) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    Database db(path);
    Catalog catalog(&db);  // the default catalog
    ProjectStore projects(&db);
    Project p;
    p.name = QStringLiteral("Refonte Karvel");
    p.rateCents = 6500;
    const std::int64_t karvel = projects.save(p);
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = QStringLiteral("karvel");
    r.projectID = karvel;
    catalog.save(r);
    if (days == 0)
        return karvel;
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double first = cal.startOfDay(now) - double(days - 1) * 86400;
    db.run(QStringLiteral(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1),
row(i, start) AS (SELECT i, ?2 + (i / ?3) * 86400 + 28800 + (i % ?3) * 80 FROM n)
INSERT INTO activity (start, end, bundle_id, app_name, title, domain, kind)
SELECT start, start + 60 + i % 17,
       CASE WHEN i % 20 = 19 THEN NULL ELSE CASE i % 6 WHEN 0 THEN 'com.microsoft.vscode' WHEN 1 THEN 'org.mozilla.firefox'
            WHEN 2 THEN 'org.mozilla.firefox' WHEN 3 THEN 'com.tinyspeck.slackmacgap' WHEN 4 THEN 'com.apple.mail'
            ELSE 'org.gnome.Nautilus' END END,
       CASE WHEN i % 20 = 19 THEN 'Inactif' ELSE CASE i % 6 WHEN 0 THEN 'Code' WHEN 1 THEN 'Firefox' WHEN 2 THEN 'Firefox'
            WHEN 3 THEN 'Slack' WHEN 4 THEN 'Thunderbird' ELSE 'Fichiers' END END,
       CASE WHEN i % 20 = 19 THEN NULL ELSE CASE i % 4 WHEN 0 THEN 'Karvel' WHEN 1 THEN 'Lumen' WHEN 2 THEN 'Ostra'
            ELSE 'divers' END || ' — note ' || (i % 400) END,
       CASE WHEN i % 20 = 19 THEN NULL WHEN i % 6 = 1 THEN 'github.com' WHEN i % 6 = 2 THEN 'youtube.com' END,
       CASE WHEN i % 20 = 19 THEN 'idle' ELSE 'app' END
FROM row WHERE start + 80 < ?4)SQL"),
           {SQLValue(std::int64_t(days) * perDay), SQLValue(first), SQLValue(perDay), SQLValue(now)});
    return karvel;
}

}
