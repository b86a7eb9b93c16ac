// The sidebar's and the search page's benchmark: generates a synthetic history
// (kept beside the program between runs), then times
//  - one search per keystroke over the whole history ("Tout"), as the search
//    page makes it: the search, its figures and its groups, for a common and a
//    rare word typed a letter at a time;
//  - the same keystrokes as the page now makes them, the search read on a
//    worker: the part left on the main thread, the worker's read, and how
//    soon a stale keystroke's read stops;
//  - the sidebar's refresh at a recording tick on a day of many activities:
//    today's items, their totals by project and the list's groups, all on the
//    main thread as before, then split as the list now makes it.
//
//   bench_sidebar_search [--days 3650] [--per-day 190] [--today 5000] [--runs 5] [--dir FOLDER]
//
// Figures only: nothing here is an assertion. The default folder is
// "bench-sidebar" beside the program, never the user's data.
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "projects/SearchModel.h"
#include "projects/SidebarList.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int generatorVersion = 1;
const char* const commonWord = "facture";  // in about one row in twelve
const char* const rareWord = "zanzibar";   // in a handful of rows

const char* const apps[][3] = {
    {"com.microsoft.vscode", "Code", "%2 — src/view%1.cpp"},
    {"org.mozilla.firefox", "Firefox", "Pull request #%1 · %2"},
    {"org.mozilla.firefox", "Firefox", "Devis %2 %1 - Google Docs"},
    {"com.apple.mail", "Thunderbird", "Re: facture %1 — %2"},
    {"com.tinyspeck.slackmacgap", "Slack", "%2 | #général"},
    {"md.obsidian", "Obsidian", "notes %1 - %2 - Obsidian"},
    {"com.microsoft.excel", "LibreOffice Calc", "facture-%2-%1.ods"},
    {"org.gnome.Nautilus", "Fichiers", "Téléchargements"},
    {"com.mitchellh.ghostty", "Ghostty", "~/dev/%2"},
    {"com.figma.desktop", "Figma", "%2 — écran %1"},
    {"us.zoom.xos", "Zoom", "Réunion %2"},
    {"org.kde.okular", "Okular", "contrat-%2-%1.pdf"},
};
const char* const clients[] = {"Karvel", "Brioche", "Lumen", "Ostra", "Pavot", "Quartz", "Sable"};

struct Options {
    int days = 3650;
    int perDay = 190;
    int today = 5000;
    int runs = 5;
    QString folder;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double once(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void line(const QString& label, double ms) {
    std::printf("%s%10.1f ms\n", qUtf8Printable(label.leftJustified(52)), ms);
    std::fflush(stdout);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s impossible : %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// `days` days before today of `perDay` activities each, and `today` short
// activities today up to now; four projects and their title rules.
void generate(const QString& path, const Options& o) {
    {
        Database db(path);
        Catalog catalog(&db);
        ProjectStore projects(&db);
        Client c;
        c.name = QStringLiteral("Atelier Karvel");
        projects.save(c);
        int i = 0;
        for (const char* name : {"Karvel", "Lumen", "Ostra", "Brioche"}) {
            Project p;
            p.name = QString::fromUtf8(name);
            p.billable = i < 3;
            p.clientID = i == 0 ? std::optional(projects.clients().front().id) : std::nullopt;
            Rule r;
            r.field = Rule::Field::title;
            r.pattern = p.name.toLower();
            r.projectID = projects.save(p);
            catalog.save(r);
            ++i;
        }
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "Ouverture");
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; BEGIN", nullptr, nullptr, nullptr), db, "Début");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO activity (start, end, bundle_id, app_name, title, kind) VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db, "Préparation");
    QRandomGenerator random(20261214);
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double startOfToday = cal.startOfDay(now);
    int rare = 0;
    const auto add = [&](double start, double end, bool idle, int day) {
        const auto& a = apps[random.bounded(int(std::size(apps)))];
        QString title = QString::fromUtf8(a[2])
                            .replace(QStringLiteral("%1"), QString::number(random.bounded(400)))
                            .replace(QStringLiteral("%2"), QString::fromUtf8(clients[random.bounded(7)]));
        if (rare < 6 && day % (o.days / 6 + 1) == 0 && random.bounded(o.perDay) == 0) {
            title += QStringLiteral(" ") + QString::fromUtf8(rareWord);
            ++rare;
        }
        const QByteArray t = title.toUtf8();
        sqlite3_reset(insert);
        sqlite3_bind_double(insert, 1, start);
        sqlite3_bind_double(insert, 2, end);
        sqlite3_bind_text(insert, 3, idle ? nullptr : a[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, idle ? "Inactif" : a[1], -1, SQLITE_STATIC);
        if (idle)
            sqlite3_bind_null(insert, 5);
        else
            sqlite3_bind_text(insert, 5, t.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, idle ? "idle" : "app", -1, SQLITE_STATIC);
        check(sqlite3_step(insert), db, "Insertion");
    };
    for (int d = o.days; d >= 1; --d) {
        const double day = cal.startOfDay(cal.addDays(startOfToday, -d));
        const double step = 9.0 * 3600 / o.perDay;
        for (int i = 0; i < o.perDay; ++i) {
            const double start = day + 8 * 3600 + i * step;
            add(start, start + step * 0.9, random.bounded(20) == 0, d);
        }
    }
    // Today: `today` activities packed between midnight and now.
    const double span = std::max(60.0, now - startOfToday);
    for (int i = 0; i < o.today; ++i) {
        const double start = startOfToday + span * i / o.today;
        add(start, start + span / o.today * 0.9, random.bounded(20) == 0, 0);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "Fin");
    sqlite3_close(db);
}

void measure(const QString& path, const Options& o) {
    Database db(path);
    ActivityStore store(db);
    store.refresh();
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&store, catalog, projects);
    std::int64_t rows = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM activity"), {}, [&](const Row& r) { rows = r.int64(0); });
    std::printf("Activités : %lld\n", static_cast<long long>(rows));
    if (!store.searchIndexed())
        line(QStringLiteral("Remplissage de l'index de recherche (une fois)"), once([&] {
                 while (!store.fillSearchIndex(50000)) {
                 }
             }));
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double from = SearchModel::periodStart(SearchModel::Period::all, now, cal);
    for (const char* word : {commonWord, rareWord}) {
        const QString text = QString::fromUtf8(word);
        double worst = 0;
        for (int n = 1; n <= text.size(); ++n) {
            const QString typed = text.left(n);
            std::size_t found = 0;
            std::vector<double> runs;
            for (int r = 0; r < o.runs; ++r)
                runs.push_back(once([&] {
                    const auto items = workspace.search(typed, from, now);
                    const auto figures = SearchModel::figures(items, cal, false);
                    const auto groups = SearchModel::groups(items);
                    found = figures.count;
                    (void)groups;
                }));
            const double ms = median(runs);
            worst = std::max(worst, ms);
            line(QStringLiteral("Frappe « %1 » (%2 trouvées)").arg(typed).arg(found), ms);
        }
        line(QStringLiteral("Frappe la plus lente pour « %1 »").arg(text), worst);
    }
    // The search page's keystroke now: the search made here, read on a worker
    // through its own connection; only building what is shown stays here.
    // A stale keystroke's read is stopped: how long until its worker returns.
    for (const char* word : {"za", "fa"}) {
        const QString typed = QString::fromUtf8(word);
        std::vector<double> here, there, stops;
        std::size_t found = 0;
        for (int r = 0; r < o.runs; ++r) {
            std::optional<Workspace::SearchRead> read;
            here.push_back(once([&] { read = workspace.searchRead(typed, from, now); }));
            std::vector<Classified> items;
            there.push_back(once([&] {
                Database reader(read->path, Database::ReadOnly{});
                items = read->items(reader);
            }));
            here.back() += once([&] {
                const auto figures = SearchModel::figures(items, cal, false);
                const auto groups = SearchModel::groups(items);
                found = figures.count;
                (void)groups;
            });
            std::atomic<bool> stop{false};
            QElapsedTimer stopped;
            QThread* worker = QThread::create([&] {
                try {
                    Database reader(read->path, Database::ReadOnly{});
                    reader.stopWhen(&stop);
                    (void)read->items(reader);
                } catch (const DatabaseError&) {
                }
            });
            worker->start();
            QThread::msleep(20);
            stopped.start();
            stop = true;
            worker->wait();
            stops.push_back(double(stopped.nsecsElapsed()) / 1e6);
            delete worker;
        }
        line(QStringLiteral("Frappe «\u00a0%1\u00a0» (%2)\u202f: fil principal").arg(typed).arg(found), median(here));
        line(QStringLiteral("Frappe «\u00a0%1\u00a0»\u202f: lecture du fil de travail").arg(typed), median(there));
        line(QStringLiteral("Frappe «\u00a0%1\u00a0» périmée\u202f: arrêt de sa lecture").arg(typed), median(stops));
    }

    // The sidebar at a recording tick: before, the whole day was read and
    // classified here; now only the read's preparation and the list's groups
    // are, the day being read on a worker.
    std::vector<double> ticks, mains, workers;
    std::size_t today = 0;
    for (int r = 0; r < std::max(o.runs, 5); ++r) {
        ticks.push_back(once([&] {
            const auto items = workspace.day(now);
            today = items.size();
            Insights::summary(items, cal);
            SidebarList::layout(projects.clients(), projects.projects());
        }));
        std::optional<Workspace::SpanRead> read;
        mains.push_back(once([&] {
            const ProgramCalendar calendar = Format::calendar();
            read = workspace.spanRead(calendar.startOfDay(now), calendar.endOfDay(now));
            SidebarList::layout(projects.clients(), projects.projects());
        }));
        workers.push_back(once([&] {
            Database reader(read->path, Database::ReadOnly{});
            SidebarList::secondsByProject(read->items(reader));
        }));
    }
    line(QStringLiteral("Liste latérale, un pas, tout ici (%1 activités aujourd'hui)").arg(today), median(ticks));
    line(QStringLiteral("Liste latérale, un pas\u202f: fil principal"), median(mains));
    line(QStringLiteral("Liste latérale, un pas\u202f: fil de travail"), median(workers));
}

Options parse(const QStringList& args) {
    Options o;
    o.folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-sidebar");
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--days"))
            o.days = std::max(1, value.toInt());
        else if (key == QLatin1String("--per-day"))
            o.perDay = std::max(1, value.toInt());
        else if (key == QLatin1String("--today"))
            o.today = std::max(1, value.toInt());
        else if (key == QLatin1String("--runs"))
            o.runs = std::max(1, value.toInt());
        else if (key == QLatin1String("--dir"))
            o.folder = value;
    }
    return o;
}

}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TemporarySettings settings;
    const Options o = parse(app.arguments());
    QDir().mkpath(o.folder);
    // Today's rows depend on the day: the file is made again each day.
    const QString path = o.folder + QStringLiteral("/history-%1d-%2-%3-v%4-%5.sqlite")
                                        .arg(o.days)
                                        .arg(o.perDay)
                                        .arg(o.today)
                                        .arg(generatorVersion)
                                        .arg(Clock::shared().nowDateTime().date().toString(Qt::ISODate));
    std::printf("== %s\n", qUtf8Printable(path));
    if (!QFile::exists(path)) {
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-wal"));
        QFile::remove(partial + QStringLiteral("-shm"));
        line(QStringLiteral("Génération"), once([&] { generate(partial, o); }));
        QFile::rename(partial, path);
        QFile::remove(partial + QStringLiteral("-wal"));
        QFile::remove(partial + QStringLiteral("-shm"));
    }
    measure(path, o);
    std::printf("Mesures terminées\n");
    return 0;
}
