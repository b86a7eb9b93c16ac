// The long-history benchmark: generates synthetic histories of several years
// into migrated databases (kept beside the program between runs), then times
// over them a launch with the day digests kept, a whole recompute of them, the
// reads the pages make, the recording tick and the reports page, each the
// median of several runs. Times are working time (of the main thread, or of the
// process when workers help), with their ratio to the floor's (every row read
// with the SQLite C API), and wall time beside.
//
//   bench_history [--years 1,3,10] [--days N] [--runs 5] [--dir FOLDER] [--items] [--only launch|recompute|reports|tick]
//
// --only times one figure alone (for profiling): a launch that recomputes
// every digest, the whole recompute on one thread, the reports page, or the
// recording tick.
// --items adds the to-bill pass over every item of the history (the way the
// pages read it before the day digests), which holds them all in memory.
// Figures only: nothing here is an assertion. The default folder is
// "bench-history" beside the program, never the user's data.
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/DigestStore.h"
#include "../SampleHistory.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "projects/ProjectsPage.h"
#include "reports/ReportsPageModel.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "HistoryFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

struct Source {
    const char* bundleID;  // nullptr: manual time
    const char* appName;
    const char* domain;
    std::vector<const char*> titles;  // "%1" takes a number, "%2" a client word
    int weight;
};

// Applications and sites of the default catalog's world, with a few the rules
// do not know (about 12 % of the time), weighted like a freelancer's day.
const std::vector<Source>& sources() {
    static const std::vector<Source> list = {
        {"com.microsoft.vscode", "Code", nullptr, {"%2 — src/view%1.cpp", "%2 — README.md", "%2 — tests/case%1.cpp"}, 22},
        {"com.mitchellh.ghostty", "Ghostty", nullptr, {"~/dev/%2", "make -j4 — %2", "git log — %2"}, 8},
        {"org.mozilla.firefox", "Firefox", "github.com", {"Pull request #%1 · %2", "Issues · %2"}, 8},
        {"org.mozilla.firefox", "Firefox", "stackoverflow.com", {"c++ - question %1 - Stack Overflow"}, 4},
        {"org.mozilla.firefox", "Firefox", "figma.com", {"%2 — maquette %1 – Figma"}, 6},
        {"org.mozilla.firefox", "Firefox", "docs.google.com", {"Devis %2 %1 - Google Docs"}, 3},
        {"org.mozilla.firefox", "Firefox", "youtube.com", {"Conférence %1 - YouTube"}, 3},
        {"org.mozilla.firefox", "Firefox", "linkedin.com", {"(%1) Fil d'actualité | LinkedIn"}, 2},
        {"org.mozilla.firefox", "Firefox", "lemonde.fr", {"Actualités %1 – Le Monde"}, 3},
        {"com.apple.mail", "Thunderbird", nullptr, {"Re: facture %1 — %2", "Boîte de réception", "Re: planning %2"}, 9},
        {"com.tinyspeck.slackmacgap", "Slack", nullptr, {"%2 | #général", "%2 | message direct"}, 7},
        {"us.zoom.xos", "Zoom", nullptr, {"Réunion %2", "Zoom Meeting %1"}, 4},
        {"md.obsidian", "Obsidian", nullptr, {"notes %1 - %2 - Obsidian"}, 4},
        {"com.microsoft.excel", "LibreOffice Calc", nullptr, {"comptes %1.ods", "temps %2.ods"}, 3},
        {"com.figma.desktop", "Figma", nullptr, {"%2 — écran %1"}, 4},
        {"org.gnome.Nautilus", "Fichiers", nullptr, {"Téléchargements", "%2"}, 3},
        {"org.gnome.Calculator", "Calculatrice", nullptr, {"Calculatrice"}, 1},
        {"org.kde.okular", "Okular", nullptr, {"contrat-%2-%1.pdf"}, 2},
        {"org.gimp.GIMP", "GIMP", nullptr, {"logo-%2-%1.xcf"}, 1},
    };
    return list;
}

const char* const clients[] = {"Karvel", "Brioche", "Lumen", "Ostra", "Pavot", "Quartz", "Sable"};

// A word that appears in a handful of rows only, and one in many.
const char* const rareWord = "zanzibar";
const char* const commonWord = "facture";

struct Size {
    QString name;
    int days;
};

struct Options {
    std::vector<Size> sizes;
    int runs = 5;
    bool items = false;
    QString only;
    QString folder;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// This thread's working time, and the whole process's (workers included): on
// a machine shared with others the wall clock also counts waiting for a core,
// which says nothing about the program.
double threadMs() { return cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID); }
double processMs() { return cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID); }

// One measure: working time (of this thread, or of the process when workers
// help) and wall time, in milliseconds.
struct Cost {
    double cpu = 0;
    double wall = 0;
};

Cost once(const std::function<void()>& work, bool process = false) {
    QElapsedTimer timer;
    const double before = process ? processMs() : threadMs();
    timer.start();
    work();
    return Cost{(process ? processMs() : threadMs()) - before, double(timer.nsecsElapsed()) / 1e6};
}

Cost medianCost(const std::vector<Cost>& costs) {
    std::vector<double> cpu, wall;
    for (const Cost& c : costs) {
        cpu.push_back(c.cpu);
        wall.push_back(c.wall);
    }
    return Cost{median(cpu), median(wall)};
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The label, the working time with its ratio to the floor's, and the wall time.
void line(const QString& label, const Cost& cost, double floor) {
    QString text = label.leftJustified(52) + QString::number(cost.cpu, 'f', 1).rightJustified(10) + QStringLiteral(" ms UC");
    text += floor > 0 ? (QStringLiteral("  × ") + QString::number(cost.cpu / floor, 'f', 2)).leftJustified(10)
                      : QString(10, QLatin1Char(' '));
    text += QStringLiteral("  (") + QString::number(cost.wall, 'f', 1) + QStringLiteral(" ms horloge)");
    std::printf("%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

void figure(const QString& label, double ms) {
    std::printf("%s\n", qUtf8Printable(label.leftJustified(52) + QString::number(ms, 'f', 2).rightJustified(10) +
                                       QStringLiteral(" ms")));
    std::fflush(stdout);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s : %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Writes `days` days of history ending today into a fresh migrated database.
bool generate(const QString& path, int days) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    std::vector<std::int64_t> projectIDs;
    {
        Database db(path);
        Catalog catalog(&db);  // the default catalog
        ProjectStore projects(&db);
        projectIDs = SampleHistory::projects(projects, {"Refonte Karvel", "Maquettes Lumen", "Site Ostra", "Interne"});
        const auto add = [&](Rule::Field field, const char* pattern, std::int64_t projectID) {
            Rule r;
            r.field = field;
            r.pattern = QString::fromUtf8(pattern);
            r.projectID = projectID;
            catalog.save(r);
        };
        add(Rule::Field::title, "karvel", projectIDs[0]);
        add(Rule::Field::title, "lumen", projectIDs[1]);
        add(Rule::Field::title, "ostra", projectIDs[2]);
        add(Rule::Field::app, "com.tinyspeck.slackmacgap", projectIDs[3]);
        db.run(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('device', 'bench-1')"));
    }

    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "ouverture");
    check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; BEGIN", nullptr, nullptr, nullptr), db, "début");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO activity (start, end, bundle_id, app_name, title, domain, kind) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db, "insertion");
    sqlite3_stmt* assign = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO assignment (activity_id, project_id, category_id, source, note) "
                             "VALUES (?, ?, NULL, ?, ?)",
                             -1, &assign, nullptr),
          db, "affectation");
    sqlite3_stmt* bill = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO billing (activity_id, status, invoice, at) VALUES (?, ?, ?, ?)", -1,
                             &bill, nullptr),
          db, "facturation");

    QRandomGenerator random(20261214);
    int totalWeight = 0;
    for (const Source& s : sources())
        totalWeight += s.weight;
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double today = cal.startOfDay(now);
    std::int64_t rows = 0;
    int rare = 0;
    for (int d = days - 1; d >= 0; --d) {
        const double day = cal.startOfDay(cal.addDays(today, -d));
        const int weekday = Rule::weekday(day);  // 1 = Sunday
        if ((weekday == 1 || weekday == 7) && random.bounded(10) != 0)
            continue;
        double t = day + 8 * 3600 + random.bounded(3600);
        const double stop = std::min(t + (8 + random.bounded(3)) * 3600.0, d == 0 ? now : day + 86400);
        // Older time is billed, then paid; the last two months are still to bill.
        const char* status = d > 120 ? "paid" : d > 60 ? "billed" : nullptr;
        while (t < stop) {
            int pick = int(random.bounded(totalWeight));
            const Source* s = &sources().front();
            for (const Source& candidate : sources()) {
                if (pick < candidate.weight) {
                    s = &candidate;
                    break;
                }
                pick -= candidate.weight;
            }
            const double length = 5 + random.bounded(150);
            const bool idle = random.bounded(20) == 0;
            QString title = QString::fromUtf8(s->titles[random.bounded(int(s->titles.size()))])
                                .replace(QStringLiteral("%1"), QString::number(random.bounded(400)))
                                .replace(QStringLiteral("%2"), QString::fromUtf8(clients[random.bounded(7)]));
            if (random.bounded(300000) == 0 || (rare == 0 && d == days / 2)) {
                title += QStringLiteral(" ") + QString::fromUtf8(rareWord);
                ++rare;
            }
            const QByteArray titleUtf8 = title.toUtf8();
            sqlite3_reset(insert);
            sqlite3_bind_double(insert, 1, t);
            sqlite3_bind_double(insert, 2, t + length);
            if (idle) {
                sqlite3_bind_null(insert, 3);
                sqlite3_bind_text(insert, 4, "Inactif", -1, SQLITE_STATIC);
                sqlite3_bind_null(insert, 5);
                sqlite3_bind_null(insert, 6);
                sqlite3_bind_text(insert, 7, "idle", -1, SQLITE_STATIC);
            } else {
                sqlite3_bind_text(insert, 3, s->bundleID, -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 4, s->appName, -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 5, titleUtf8.constData(), -1, SQLITE_TRANSIENT);
                if (s->domain)
                    sqlite3_bind_text(insert, 6, s->domain, -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, 6);
                sqlite3_bind_text(insert, 7, "app", -1, SQLITE_STATIC);
            }
            check(sqlite3_step(insert), db, "insertion");
            const std::int64_t id = sqlite3_last_insert_rowid(db);
            ++rows;
            // A few manual corrections and notes; billing marks on older project time.
            if (!idle && random.bounded(100) == 0) {
                sqlite3_reset(assign);
                sqlite3_bind_int64(assign, 1, id);
                sqlite3_bind_int64(assign, 2, projectIDs[random.bounded(int(projectIDs.size()))]);
                sqlite3_bind_text(assign, 3, "manual", -1, SQLITE_STATIC);
                if (random.bounded(3) == 0)
                    sqlite3_bind_text(assign, 4, "appel client", -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(assign, 4);
                check(sqlite3_step(assign), db, "affectation");
            }
            if (!idle && status && title.contains(QLatin1String("Karvel"))) {
                sqlite3_reset(bill);
                sqlite3_bind_int64(bill, 1, id);
                sqlite3_bind_text(bill, 2, status, -1, SQLITE_STATIC);
                sqlite3_bind_text(bill, 3, "F-2026", -1, SQLITE_STATIC);
                sqlite3_bind_double(bill, 4, t);
                check(sqlite3_step(bill), db, "facturation");
            }
            t += length;
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(assign);
    sqlite3_finalize(bill);
    check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "fin");
    sqlite3_close(db);
    std::printf("Génération de %lld activités\n", static_cast<long long>(rows));
    return true;
}

// Every activity row with the columns classification needs, through the C API.
void floorRead(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, start, end, bundle_id, app_name, title, domain, kind, path, url, device "
                       "FROM activity",
                       -1, &stmt, nullptr);
    std::int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0);
        for (int c = 3; c < 11; ++c)
            sum += sqlite3_column_bytes(stmt, c);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (sum == 42)
        std::printf(" ");
}

// The stores the application opens at start-up, over one file.
struct Stores {
    explicit Stores(const QString& path)
        : db(path), store(db), catalog(&db), projects(&db), billing(&db),
          workspace(&store, catalog, projects) {
        store.refresh();
    }
    Database db;
    ActivityStore store;
    Catalog catalog;
    ProjectStore projects;
    BillingStore billing;
    Workspace workspace;
};

void megabytes(const QString& label) {
    std::printf("%s\n", qUtf8Printable(label.leftJustified(52) + QString::number(peakMegabytes(), 'f', 0).rightJustified(10) +
                                       QStringLiteral(" Mo")));
    std::fflush(stdout);
}

// Runs the event loop until `answered` holds; the longest time this thread
// worked between two turns of a 10 ms timer meanwhile.
double turnUntil(const std::function<bool()>& answered) {
    QEventLoop loop;
    double since = threadMs();
    double worst = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = threadMs();
        worst = std::max(worst, now - since);
        since = now;
        if (answered())
            loop.quit();
    });
    tick.start();
    if (!answered())
        loop.exec();
    return std::max(worst, threadMs() - since);
}

// A launch as the application makes it: the stores, then the dashboard's
// whole-history totals asked of the workspace, until they are answered.
struct Launch {
    Cost cost;          // of the process, workers included
    double longest = 0;  // the main thread's longest work in one go
};
Launch launch(const QString& path, std::unique_ptr<Stores>& stores) {
    Launch out;
    std::optional<SpanTotals> answer;
    QElapsedTimer timer;
    const double before = processMs();
    timer.start();
    stores = std::make_unique<Stores>(path);
    stores->workspace.requestTotals(Insights::distantPast, Clock::shared().now(),
                                    [&](const SpanTotals& totals) { answer = totals; });
    out.longest = turnUntil([&] { return answer.has_value(); });
    out.cost = Cost{processMs() - before, double(timer.nsecsElapsed()) / 1e6};
    return out;
}

// The reports page over the last year: its items read on a worker, the
// drawing made from them; what counts is the main thread's longest work in
// one go. The second drawing is measured, the first warms the file's pages.
void reportsPage(const QString& path, std::unique_ptr<Stores>& stores) {
    const ProgramCalendar cal = Format::calendar();
    const double today = cal.startOfDay(Clock::shared().now());
    for (int pass = 0; pass < 2; ++pass) {
        stores = std::make_unique<Stores>(path);
        ReportsPageModel page({&stores->workspace, &stores->projects, &stores->billing, nullptr, &stores->catalog},
                              ReportTemplate::statement);
        ReportsFilters f = page.filters();
        f.period = ReportPeriod::custom;
        f.customStart = cal.startOfDay(cal.addDays(today, -365));
        f.customEnd = cal.addDays(today, -1);
        QElapsedTimer wall;
        wall.start();
        const double since = threadMs();
        page.setFilters(f);
        const double longest = std::max(threadMs() - since, turnUntil([&] { return !page.computing(); }));
        if (pass == 1) {
            line(QStringLiteral("Page Rapports, année personnalisée (horloge)"), Cost{0, double(wall.nsecsElapsed()) / 1e6},
                 0);
            figure(QStringLiteral("  fil principal occupé au plus, d'un seul tenant"), longest);
        }
    }
}

// As if no digest had been kept (as after a rule change or a catalog import).
void forgetDigests(const QString& path) {
    Database db(path);
    DigestStore::ensure(db);
    db.execute(QStringLiteral("DELETE FROM day_digest"));
}

// One recording tick on the fake platform, working time, averaged over many ticks.
void tick(ActivityStore& store) {
    FakePlatform platform;
    FrontApp front;
    front.appId = QStringLiteral("com.microsoft.vscode");
    front.displayName = QStringLiteral("Code");
    front.pid = 4242;
    front.windowTitle = QStringLiteral("Karvel — src/view1.cpp");
    platform.front.activate(front);
    ActivityTracker recorder(&store, platform);
    recorder.start();
    recorder.stopTimer();
    const int ticks = 500;
    const Cost all = once([&] {
        for (int i = 0; i < ticks; ++i)
            recorder.tick();
    });
    figure(QStringLiteral("Un pas d'enregistrement (faux système, UC)"), all.cpu / ticks);
}

// A copy of the history with `count` rows added afterwards to past days, as
// entries by hand, imports and synced rows are: their ids lie beyond every other
// row's. Half are assigned to a project, a third marked billed. Made once, kept.
QString withLateRows(const QString& path, int count) {
    const QString late = path + QStringLiteral(".late%1").arg(count);
    if (QFile::exists(late))
        return late;
    const QString partial = late + QStringLiteral(".partial");
    QFile::remove(partial);
    QFile::copy(path, partial);
    sqlite3* db = nullptr;
    sqlite3_open_v2(partial.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "début");
    double first = 0, last = 0;
    std::int64_t project = 0;
    sqlite3_stmt* bounds = nullptr;
    sqlite3_prepare_v2(db, "SELECT MIN(start), MAX(start), (SELECT MIN(id) FROM project WHERE billable = 1) FROM activity",
                       -1, &bounds, nullptr);
    if (sqlite3_step(bounds) == SQLITE_ROW) {
        first = sqlite3_column_double(bounds, 0);
        last = sqlite3_column_double(bounds, 1);
        project = sqlite3_column_int64(bounds, 2);
    }
    sqlite3_finalize(bounds);
    sqlite3_stmt *insert = nullptr, *assign = nullptr, *bill = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Rendez-vous', 'manual')", -1,
                       &insert, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO assignment (activity_id, project_id, source) VALUES (?, ?, 'manual')", -1,
                       &assign, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO billing (activity_id, status) VALUES (?, 'billed')", -1, &bill, nullptr);
    QRandomGenerator random(69);
    for (int i = 0; i < count; ++i) {
        const double start = first + random.bounded(std::max(1.0, last - first - 86400));
        sqlite3_reset(insert);
        sqlite3_bind_double(insert, 1, start);
        sqlite3_bind_double(insert, 2, start + 1800 + random.bounded(3600));
        check(sqlite3_step(insert), db, "insertion");
        const std::int64_t id = sqlite3_last_insert_rowid(db);
        if (i % 2 == 0 && project) {
            sqlite3_reset(assign);
            sqlite3_bind_int64(assign, 1, id);
            sqlite3_bind_int64(assign, 2, project);
            check(sqlite3_step(assign), db, "affectation");
        }
        if (i % 3 == 0) {
            sqlite3_reset(bill);
            sqlite3_bind_int64(bill, 1, id);
            check(sqlite3_step(bill), db, "facturation");
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(assign);
    sqlite3_finalize(bill);
    check(sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "fin");
    sqlite3_close(db);
    QFile::rename(partial, late);
    QFile::remove(partial + QStringLiteral("-wal"));
    QFile::remove(partial + QStringLiteral("-shm"));
    return late;
}

// Every digest made again on this thread, day after day.
Cost recomputeHere(const QString& path, int runs, const QString& label = QStringLiteral("Recalcul complet sur un seul fil")) {
    std::vector<Cost> here;
    for (int i = 0; i < runs; ++i) {
        {
            forgetDigests(path);
        }
        Stores stores(path);
        here.push_back(once([&] { stores.workspace.totals(Insights::distantPast, Clock::shared().now()); }));
    }
    const Cost cost = medianCost(here);
    std::vector<Cost> floors;
    for (int i = 0; i < runs; ++i)
        floors.push_back(once([&] { floorRead(path); }));
    const double floor = medianCost(floors).cpu;
    line(label, cost, floor);
    return cost;
}

// Thirty agents' summaries asked during a whole recompute (ten over the whole
// history, ten over this week, ten over this month): all come ready at its
// end. What counts is the main thread's longest work in one go until the last answer.
void waitingRequests(const QString& path, int runs) {
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double tomorrow = cal.endOfDay(cal.startOfDay(now));
    const std::pair<double, double> spans[] = {
        {Insights::distantPast, tomorrow}, {cal.startOfWeek(now), tomorrow}, {cal.startOfMonth(now), tomorrow}};
    std::vector<double> longest;
    for (int i = 0; i < runs; ++i) {
        forgetDigests(path);
        Stores stores(path);
        int answered = 0;
        for (int k = 0; k < 30; ++k)
            stores.workspace.requestTotals(spans[k % 3].first, spans[k % 3].second,
                                           [&](const SpanTotals&) { ++answered; });
        longest.push_back(turnUntil([&] { return answered == 30; }));
    }
    figure(QStringLiteral("30 résumés en attente d'un recalcul : fil principal occupé au plus"), median(longest));
}

Cost recomputeLate(const QString& path, int runs) {
    constexpr int late = 300;
    return recomputeHere(withLateRows(path, late), runs,
                         QStringLiteral("  avec %1 lignes ajoutées après coup").arg(late));
}

void measure(const QString& path, int runs, bool withItems) {
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double today = cal.startOfDay(now);
    const double tomorrow = cal.endOfDay(today);
    const double past = Insights::distantPast;
    const double yearAgo = cal.startOfDay(cal.addDays(today, -365));

    const auto median_of = [&](const std::function<void()>& work) {
        std::vector<Cost> costs;
        for (int i = 0; i < runs; ++i)
            costs.push_back(once(work));
        return medianCost(costs);
    };

    std::vector<Cost> floors;
    for (int i = 0; i < runs; ++i)
        floors.push_back(once([&] { floorRead(path); }));
    const Cost floorCost = medianCost(floors);
    const double floor = floorCost.cpu;
    line(QStringLiteral("Plancher (API C de SQLite, toutes les lignes)"), floorCost, 0);

    line(QStringLiteral("Ouverture des magasins"), median_of([&] { Stores s(path); }), floor);

    std::unique_ptr<Stores> stores;
    const auto forget = [&] {
        stores.reset();
        forgetDigests(path);
    };
    // A whole recompute: every digest missing (as after a rule change or a
    // catalog import), read on the worker while the window keeps turning.
    std::vector<Cost> recompute;
    std::vector<double> recomputeLongest;
    for (int i = 0; i < runs; ++i) {
        forget();
        const Launch l = launch(path, stores);
        recompute.push_back(l.cost);
        recomputeLongest.push_back(l.longest);
    }
    const Cost recomputeCost = medianCost(recompute);
    line(QStringLiteral("Recalcul complet (condensés à refaire, UC du processus)"), recomputeCost, floor);
    figure(QStringLiteral("  fil principal occupé au plus, d'un seul tenant"), median(recomputeLongest));
    // Then a launch with the digests kept by the one before.
    std::vector<Cost> kept;
    std::vector<double> keptLongest;
    for (int i = 0; i < runs; ++i) {
        stores.reset();
        const Launch l = launch(path, stores);
        kept.push_back(l.cost);
        keptLongest.push_back(l.longest);
    }
    line(QStringLiteral("Lancement jusqu'aux chiffres (condensés gardés)"), medianCost(kept), floor);
    figure(QStringLiteral("  fil principal occupé au plus, d'un seul tenant"), median(keptLongest));
    std::printf("%s\n", qUtf8Printable(QStringLiteral("  %1 jours condensés en mémoire").arg(stores->workspace.digestDays())));

    line(QStringLiteral("Tout l'historique, totaux à chaud"),
         median_of([&] { stores->workspace.totals(past, tomorrow); }), floor);
    line(QStringLiteral("Carte À facturer à chaud"), median_of([&] { stores->workspace.totals(past, now).billing; }),
         floor);
    // The same recompute on this thread alone, then with rows added later to past days.
    stores.reset();
    recomputeHere(path, runs);
    recomputeLate(path, runs);
    waitingRequests(path, runs);
    stores = std::make_unique<Stores>(path);
    megabytes(QStringLiteral("Mémoire résidente maximale (totaux)"));

    std::vector<Cost> yearCold;
    for (int i = 0; i < runs; ++i) {
        stores = std::make_unique<Stores>(path);
        yearCold.push_back(once([&] { stores->workspace.items(yearAgo, tomorrow); }));
    }
    line(QStringLiteral("Éléments d'une année à froid (rapport)"), medianCost(yearCold), floor);
    std::printf("%s\n", qUtf8Printable(QStringLiteral("  %1 éléments").arg(stores->workspace.items(yearAgo, tomorrow).size())));

    reportsPage(path, stores);
    line(QStringLiteral("Aujourd'hui"), median_of([&] { Insights::summary(stores->workspace.day(now), cal); }), floor);
    const double week = cal.startOfWeek(today);
    line(QStringLiteral("Cette semaine"),
         median_of([&] { Insights::summary(stores->workspace.items(week, tomorrow), cal); }), floor);
    line(QStringLiteral("Page Projets : chiffres de la semaine"),
         median_of([&] { ProjectsPage::weekSeconds(stores->workspace, now); }), floor);
    const double month = cal.startOfMonth(today);
    line(QStringLiteral("Ce mois"), median_of([&] { Insights::summary(stores->workspace.items(month, tomorrow), cal); }),
         floor);
    // The program fills the search index of an older file a slice at a time
    // after start-up; the searches below are timed once it is complete.
    if (!stores->store.searchIndexed())
        line(QStringLiteral("Remplissage de l'index de recherche (une fois)"), once([&] {
                 while (!stores->store.fillSearchIndex(50000)) {
                 }
             }),
             floor);
    line(QStringLiteral("Recherche d'un mot rare"),
         median_of([&] { stores->workspace.search(QString::fromUtf8(rareWord), past, tomorrow); }), floor);
    line(QStringLiteral("Recherche d'un mot courant"),
         median_of([&] { stores->workspace.search(QString::fromUtf8(commonWord), past, tomorrow); }), floor);

    tick(stores->store);
    // Every item of the whole history, as the pages read it before the day
    // digests: for comparison only, it holds every item at once.
    if (withItems) {
        std::vector<Cost> itemsCold;
        for (int i = 0; i < runs; ++i) {
            stores = std::make_unique<Stores>(path);
            itemsCold.push_back(once([&] {
                const auto items = stores->workspace.items(past, now);
                BillingTotals::compute(items, stores->billing.statuses(items), past, now);
            }));
        }
        line(QStringLiteral("À facturer par les éléments, à froid"), medianCost(itemsCold), floor);
    }
    stores.reset();
    megabytes(QStringLiteral("Mémoire résidente maximale"));
}

Options parse(const QStringList& args) {
    Options o;
    o.folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-history");
    QStringList years = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("10")};
    std::optional<int> days;
    for (int i = 1; i < args.size(); i += 2) {
        const QString& key = args[i];
        if (key == QLatin1String("--items")) {
            o.items = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size())
            break;
        const QString& value = args[i + 1];
        if (key == QLatin1String("--years"))
            years = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (key == QLatin1String("--days"))
            days = value.toInt();
        else if (key == QLatin1String("--runs"))
            o.runs = std::max(1, value.toInt());
        else if (key == QLatin1String("--dir"))
            o.folder = value;
        else if (key == QLatin1String("--only"))
            o.only = value;
    }
    if (days)
        o.sizes.push_back({QStringLiteral("%1 jours").arg(*days), *days});
    else
        for (const QString& y : years)
            o.sizes.push_back({QStringLiteral("%1 an(s)").arg(y), int(y.toDouble() * 365.25)});
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TemporarySettings settings;
    const Options options = parse(app.arguments());
    QDir().mkpath(options.folder);
    for (const Size& size : options.sizes) {
        const QString path = HistoryFile::path(options.folder, size.days);
        std::printf("== %s (%s)\n", qUtf8Printable(size.name), qUtf8Printable(path));
        if (!QFile::exists(path)) {
            const QString partial = path + QStringLiteral(".partial");
            const Cost cost = once([&] { generate(partial, size.days); });
            QFile::rename(partial, path);
            QFile::remove(partial + QStringLiteral("-wal"));
            QFile::remove(partial + QStringLiteral("-shm"));
            line(QStringLiteral("Génération"), cost, 0);
        }
        if (options.only == QLatin1String("launch")) {
            std::unique_ptr<Stores> stores;
            forgetDigests(path);
            line(QStringLiteral("Recalcul complet (condensés à refaire, UC du processus)"), launch(path, stores).cost, 0);
        } else if (options.only == QLatin1String("recompute")) {
            recomputeHere(path, options.runs);
            recomputeLate(path, options.runs);
            waitingRequests(path, options.runs);
        } else if (options.only == QLatin1String("reports")) {
            std::unique_ptr<Stores> stores;
            reportsPage(path, stores);
        } else if (options.only == QLatin1String("tick")) {
            Stores stores(path);
            tick(stores.store);
        } else {
            measure(path, options.runs, options.items);
        }
    }
    return 0;
}
