// Times a report over a long synthetic history: the period's items read cold and
// warm, their billing statuses, the report, each table, each writer and the PDF.
// By hand: bench_reports 10 365 (ten years of history, a year's report; about
// 1.5 million activities, 157 000 in the year). Last, the page over the whole
// history up to today, left open while the recorder ticks: its first build, each
// tick, the peak memory and what stays once the page is left; a third argument
// names its template (bench_reports 10 365 timesheet: one column a week), a fourth
// how many projects share the work, three a week (bench_reports 10 365 timesheet 40:
// each project works a few weeks, most of a timesheet's cells empty). CTest runs it on
// a small history only, to prove it works; the figures are never assertions.
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "reports/CSVExport.h"
#include "reports/Report.h"
#include "reports/ReportTable.h"
#include "reports/ReportsPageModel.h"
#include "platform/fake/FakeClock.h"
#include "reports/TableExport.h"
#include "app/ShellServices.h"
#include "reports/views/PDFExport.h"
#include "reports/views/ReportsPage.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <functional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

double timed(const char* label, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-34s %10.1f ms\n", label, ms);
    std::fflush(stdout);
    return ms;
}

// The process's resident memory and its peak since the last reset, in MB.
double statusMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}
double residentMB() { return statusMB("VmRSS:"); }
double peakMB() { return statusMB("VmHWM:"); }
// What the allocator holds for live objects, in MB: resident memory also
// counts freed pages it kept, which come and go with the threads' timing.
double heapInUseMB() {
#ifdef __GLIBC__
    return double(mallinfo2().uordblks) / 1048576;
#else
    return 0;
#endif
}
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double years = argc > 1 ? QByteArray(argv[1]).toDouble() : 10;
    const int reportDays = argc > 2 ? QByteArray(argv[2]).toInt() : 365;
    const std::optional<ReportTemplate> pageTemplate =
        ReportTemplates::fromRaw(argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("statement"));
    if (!pageTemplate) {
        std::fprintf(stderr, "unknown template %s\n", argv[3]);
        return 2;
    }
    const int projectCount = std::max(3, argc > 4 ? QByteArray(argv[4]).toInt() : 3);
    const int perDay = 600;  // 40-second activities from 08:00 on weekdays
    TemporarySettings settings;

    const QString path = SelfCheck::temporaryPath(QStringLiteral("bench-reports"), QStringLiteral(".sqlite"));
    // The database and its side files go once the stores are closed.
    struct Removal {
        QString path;
        ~Removal() {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
        }
    } removal{path};
    Database db(path);
    ActivityStore store(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    BillingStore billing(&db);
    projects.save(Client{0, QStringLiteral("Atelier Karvel"), QStringLiteral("vospel")});
    const std::int64_t clientID = projects.clients().front().id;
    QStringList names{QStringLiteral("Karvel"), QStringLiteral("Lostec"), QStringLiteral("Vardel")};
    for (int k = int(names.size()); k < projectCount; ++k)
        names << QStringLiteral("Projet %1 bis").arg(k);
    for (const QString& name : names) {
        Project p;
        p.name = name;
        p.clientID = clientID;
        p.rateKind = Project::RateKind::day;
        p.rateCents = 55000;
        p.rounding = Project::Rounding::halfDay;
        const std::int64_t id = projects.save(p);
        Rule rule;
        rule.field = Rule::Field::title;
        rule.pattern = name;
        rule.projectID = id;
        catalog.save(rule);
    }

    const ProgramCalendar cal = Format::calendar();
    const double end = cal.startOfDay(cal.date(2026, 10, 5));
    const int days = std::max(1, int(years * 365));
    const double start = cal.addDays(end, -days);
    qint64 count = 0;
    timed("history written", [&] {
        db.transaction([&] {
            for (int d = 0; d < days; ++d) {
                const double day = cal.addDays(start, d);
                if (cal.isWeekend(day))
                    continue;
                double t = day + 8 * 3600;
                for (int i = 0; i < perDay; ++i, t += 40) {
                    Activity a;
                    a.start = t;
                    a.end = t + 40;
                    a.appName = i % 7 == 0 ? QStringLiteral("Firefox") : QStringLiteral("Xcode");
                    a.bundleID = QStringLiteral("org.example.app%1").arg(i % 7);
                    // Three projects a day, the next three each week.
                    a.title = names[(d / 7 * 3 + i / 200) % projectCount] + QStringLiteral(" — fichier %1").arg(i % 50);
                    if (i % 7 == 0)
                        a.domain = QStringLiteral("site%1.example").arg(i % 5);
                    store.insert(a);
                    ++count;
                }
            }
        });
    });
    store.refresh();
    std::printf("%lld activities over %d days\n", count, days);
    Workspace ws(&store, catalog, projects);

    const double from = cal.addDays(end, -reportDays);
    std::vector<Classified> items;
    timed("items, cold", [&] { items = ws.items(from, end); });
    timed("items, warm", [&] { items = ws.items(from, end); });
    std::printf("%zu items in the report's span\n", items.size());
    BillingStatuses statuses;
    timed("statuses", [&] { statuses = billing.statuses(items); });
    Report report;
    timed("build, items copied", [&] { report = Report::build(items, from, end, projects.clients().front(), projects.clients()); });
    {
        std::vector<Classified> copy = items;
        timed("build, items moved in", [&] {
            report = Report::build(std::move(copy), from, end, projects.clients().front(), projects.clients());
        });
    }
    std::printf("%zu lines\n", report.lines.size());
    std::vector<ReportTable> tables;
    for (ReportTemplate t : ReportTemplates::all()) {
        const QByteArray label = "table " + ReportTemplates::rawValue(t).toUtf8();
        timed(label.constData(), [&] { tables.push_back(ReportTable::make(t, report, statuses, &billing)); });
    }
    const ReportTable& statement = tables.front();
    qsizetype bytes = 0;
    timed("statement CSV", [&] { bytes += CSVExport::summary(report).size(); });
    timed("CSV", [&] { bytes += TableExport::csv(statement, DurationStyle::decimal).size(); });
    timed("HTML", [&] { bytes += TableExport::html(statement, DurationStyle::clock).size(); });
    timed("JSON", [&] { bytes += TableExport::json(statement, report).size(); });
    timed("workbook", [&] { bytes += TableExport::xlsx(statement, DurationStyle::decimal).size(); });
    const QString pdf = SelfCheck::temporaryPath(QStringLiteral("bench-reports"), QStringLiteral(".pdf"));
    bool written = false;
    timed("PDF", [&] { written = PDFExport::write(report, pdf); });
    std::printf("%lld bytes written by the text writers; PDF %s\n", qlonglong(bytes), written ? "written" : "FAILED");
    QFile::remove(pdf);

    // The reports page: one recomputation for the custom span and for this month,
    // cache warm, and how many a burst of publications costs. The items and their
    // statuses are read on a worker: the figure that matters for the page is the
    // longest time the main thread is held in one go while a drawing is made.
    FakeClock clock(cal.addDays(end, -1) + 17 * 3600);
    Clock::setShared(&clock);
    int recomputations = 0;
    int tickBuilds = 0;
    // The main thread's own working time, not the clock's: on a busy machine the
    // system may leave it waiting, which says nothing about the program.
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const auto drawn = [&](const char* label, ReportsPageModel& page, const std::function<void()>& start) {
        QElapsedTimer wall;
        wall.start();
        double since = threadMs();
        start();
        double longest = threadMs() - since;
        while (page.computing()) {
            QThread::msleep(1);
            since = threadMs();
            QCoreApplication::processEvents();
            longest = std::max(longest, threadMs() - since);
        }
        // The layout and painting of what was drawn come in the next turns.
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(1);
            since = threadMs();
            QCoreApplication::processEvents();
            longest = std::max(longest, threadMs() - since);
        }
        std::printf("%-34s %10.1f ms, main thread busy at most %.1f ms in one go\n", label, double(wall.nsecsElapsed()) / 1e6,
                    longest);
        std::fflush(stdout);
    };
    {
        ReportsPageModel page({&ws, &projects, &billing, nullptr, &catalog}, ReportTemplate::statement);
        ReportsFilters f = page.filters();
        f.period = ReportPeriod::custom;
        f.customStart = from;
        f.customEnd = cal.addDays(end, -1);
        drawn("page, custom span, first", page, [&] { page.setFilters(f); });
        drawn("page, custom span, again", page, [&] { page.recompute(); });
        std::printf("%zu lines drawn\n", page.drawing().report.lines.size());
        drawn("page, this month, first", page, [&] { page.setPeriod(ReportPeriod::thisMonth); });
        drawn("page, this month, again", page, [&] { page.recompute(); });
        const int before = page.recomputations();
        for (int i = 0; i < 100; ++i) {
            billing.publishChange();
            ws.publishChange();
        }
        drawn("page, after 200 publications", page, [] { QCoreApplication::processEvents(); });
        recomputations = page.recomputations() - before;
        std::printf("%d recomputation(s) after 200 publications\n", recomputations);
    }
    ShellServices services;
    services.workspace = &ws;
    services.projects = &projects;
    services.billing = &billing;
    services.catalog = &catalog;
    {
        // The page as the window shows it: the model's drawing and the widgets
        // made from it, on screen (offscreen), a custom year then this month.
        ReportsPage view(services, ReportTemplate::statement);
        view.resize(1240, 900);
        view.show();
        ReportsPageModel& page = view.model();
        drawn("page view, this month", page, [&] { QCoreApplication::processEvents(); });
        ReportsFilters f = page.filters();
        f.period = ReportPeriod::custom;
        f.customStart = from;
        f.customEnd = cal.addDays(end, -1);
        drawn("page view, custom span", page, [&] { page.setFilters(f); });
        drawn("page view, custom span, again", page, [&] { page.recompute(); });
    }
    {
        // The page over the whole history, a custom period ending today, left
        // open while the recorder ticks: each tick writes a minute of today.
        ActivityTracker tracker(nullptr);
        services.tracker = &tracker;
        // What the sections above freed goes back to the system first, so the
        // figure before the page is the program's, not the allocator's leftovers.
        const auto trim = [] {
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        };
        trim();
        const double leftovers = residentMB();
        // The year's items, their statuses, report and tables: this benchmark's
        // own, freed (`items = {}` would keep the vector's room, 157 MB at ten years).
        items = std::vector<Classified>();
        statuses = BillingStatuses();
        report = Report();
        tables = std::vector<ReportTable>();
        trim();
        const double before = residentMB();
        const double heapBefore = heapInUseMB();
        resetPeak();
        {
            // Scrolled as the window shows its pages: only what is in view is painted.
            QScrollArea area;
            area.setWidgetResizable(true);
            area.resize(1240, 900);
            auto* view = new ReportsPage(services, *pageTemplate);
            area.setWidget(view);
            area.show();
            ReportsPageModel& page = view->model();
            drawn("page view, this month (to leave)", page, [&] { QCoreApplication::processEvents(); });
            ReportsFilters f = page.filters();
            f.period = ReportPeriod::custom;
            f.customStart = start;
            f.customEnd = clock.now();
            drawn("page view, whole history to today", page, [&] { page.setFilters(f); });
            std::printf("%zu lines, %zu days drawn, at most %zu items held at once\n", page.drawing().report.lines.size(),
                        page.drawing().report.daily.size(), page.heldItems());
            const int built = page.recomputations();
            double t = cal.startOfDay(clock.now()) + 9 * 3600;
            for (int i = 0; i < 3; ++i, t += 60) {
                Activity a;
                a.start = t;
                a.end = t + 60;
                a.appName = QStringLiteral("Xcode");
                a.bundleID = QStringLiteral("org.example.app1");
                a.title = names[0] + QStringLiteral(" — fichier 1");
                store.insert(a);
                clock.set(t + 60);
                drawn("page view, a tick of today", page, [&] {
                    Q_EMIT tracker.currentChanged();
                    QCoreApplication::processEvents();
                });
            }
            tickBuilds = page.recomputations() - built;
            std::printf("%d whole-period build(s) after 3 ticks\n", tickBuilds);
            std::printf("%-34s %10.1f MB (%.1f MB before the page; %.1f MB with this benchmark's own year still held)\n",
                        "peak memory with the page", peakMB(), before, leftovers);
        }
        // The page left: its widgets and drawing go, the latter on a worker.
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        std::printf("%-34s %10.1f MB (heap in use %.1f MB, %.1f MB before the page)\n", "memory once the page is left",
                    residentMB(), heapInUseMB(), heapBefore);
    }
    Clock::setShared(nullptr);
    return recomputations == 1 && tickBuilds == 0 && written && bytes > 0 ? 0 : 1;
}
