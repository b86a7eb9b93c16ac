// The projects page left open while recording, beside the dashboard: over a
// long history (430 activities a day, ten years by default), the recorder
// ticks every five seconds on a front window of a project, and the main
// thread's processor time is measured with no page, with the dashboard and
// with the projects page or the reports page (over the whole history up to
// today) open, each with its stores just opened, once their launch reads are
// done: per 30 s, per tick, and the longest single event.
// The page's cost is its figure less the one without a page.
//
//   bench_projects_tick [--days 3653] [--seconds 60] [--settle 600] [--dir FOLDER] [--only projects|dashboard|reports]
//
// --only measures one page alone (for profiling).
// The history is made once per day and size into FOLDER ("bench-projects"
// beside the program), with three clients, five projects of which three have
// a budget, and their title rules. Figures only: it fails only when a page
// gives no figures.
#include "app/AppModel.h"
#include "app/ShellServices.h"
#include "app/ui/VisualKit.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "projects/views/ProjectsView.h"
#include "reports/ReportsPageModel.h"
#include "reports/views/ReportsPage.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"
#include "timeline/views/DashboardView.h"
#include "IdleHistory.h"
#include "MainThreadStall.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

namespace {

struct Stores {
    explicit Stores(const QString& path)
        : db(path),
          store(db),
          catalog(&db),
          projects(&db),
          billing(&db),
          workspace(&store, catalog, projects),
          tracker(&store, platform),
          focus(&db, nullptr, &catalog, &projects) {
        store.refresh();
    }
    Database db;
    ActivityStore store;
    Catalog catalog;
    ProjectStore projects;
    BillingStore billing;
    Workspace workspace;
    AppModel model;
    FakePlatform platform;
    ActivityTracker tracker;
    FocusController focus;
    ShellServices services() { return {&model, &focus, &tracker, &projects, &catalog, &workspace, &billing}; }
};

// Clients, projects with budgets and their rules over the generated titles.
void addProjects(const QString& path, std::int64_t karvel) {
    Database db(path);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    const auto client = [&](const char* name, const char* color) {
        Client c;
        c.name = QString::fromUtf8(name);
        c.color = QString::fromUtf8(color);
        projects.save(c);
        for (const Client& stored : projects.clients())
            if (stored.name == c.name)
                return stored.id;
        return std::int64_t(0);
    };
    const std::int64_t karvelClient = client("Karvel", "teal");
    const std::int64_t lumen = client("Lumen", "green");
    client("Ostra", "peach");
    for (Project p : projects.projects())
        if (p.id == karvel) {
            p.clientID = karvelClient;
            p.budgetMinutes = 400 * 60;
            projects.save(p);
        }
    const auto project = [&](const char* name, std::optional<std::int64_t> clientID, std::optional<std::int64_t> budget,
                             const char* pattern) {
        Project p;
        p.name = QString::fromUtf8(name);
        p.clientID = clientID;
        p.budgetMinutes = budget;
        p.rateKind = Project::RateKind::day;
        p.rateCents = 55000;
        p.rounding = Project::Rounding::halfHour;
        const std::int64_t id = projects.save(p);
        if (pattern) {
            Rule r;
            r.field = Rule::Field::title;
            r.pattern = QString::fromUtf8(pattern);
            r.projectID = id;
            catalog.save(r);
        }
    };
    project("Maquettes Lumen", lumen, 120 * 60, "lumen");
    project("Site Lumen", lumen, std::nullopt, nullptr);
    project("Site Ostra", std::nullopt, 3000 * 60, "ostra");
    project("Interne", std::nullopt, std::nullopt, "divers");
}

struct Figures {
    double mainPer30 = 0;  // seconds of the main thread per 30 s
    double perTick = 0;    // milliseconds
    double longestWall = 0;
    double longestProcessor = 0;
    int ticks = 0;
    bool settled = false;
};

enum class Shown { none, dashboard, projects, reports };

Figures measure(TimedApplication<QApplication>& app, const QString& path, Shown page, double seconds, double settle) {
    Stores s(path);
    QWidget window;
    window.resize(1120, 1000);
    auto* column = new QVBoxLayout(&window);
    if (page == Shown::dashboard)
        column->addWidget(new DashboardView(s.services()));
    else if (page == Shown::projects)
        column->addWidget(new ProjectsView(s.services()));
    ReportsPageModel* report = nullptr;
    if (page == Shown::reports) {
        // The whole history up to today: today's part is read again at each tick.
        // In a scroll area, as the window shows its pages.
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* view = new ReportsPage(s.services(), ReportTemplate::statement);
        area->setWidget(view);
        column->addWidget(area);
        report = &view->model();
        ReportsFilters f = report->filters();
        f.period = ReportPeriod::custom;
        f.customStart = Clock::shared().now() - 3700 * 86400.0;
        f.customEnd = Clock::shared().now();
        report->setFilters(f);
    }
    window.show();

    // A window of the first project in front, its row open.
    FrontApp front;
    front.appId = QStringLiteral("com.microsoft.vscode");
    front.displayName = QStringLiteral("Code");
    front.pid = 4242;
    front.windowTitle = QStringLiteral("Karvel — src/view1.cpp");
    s.platform.front.activate(front);
    s.tracker.start();
    s.tracker.stopTimer();

    // The launch's reads (the day digests, the first passes), until five
    // seconds pass with the main thread under a tenth of a core.
    QElapsedTimer timer;
    timer.start();
    double windowStart = 0, windowMain = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
    Figures f;
    longestStall([] {}, [&] {
        const double now = timer.nsecsElapsed() / 1e9;
        if (now >= settle)
            return true;
        if (now - windowStart < 5)
            return false;
        f.settled = !s.workspace.reading() && !(report && report->computing()) &&
                    threadSeconds(CLOCK_THREAD_CPUTIME_ID) - windowMain < 0.1 * (now - windowStart);
        windowStart = now;
        windowMain = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
        return f.settled;
    });

    // The recorder's five-second tick, as the program's own timer makes it.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        s.tracker.tick();
        ++f.ticks;
    });
    app.restart();
    const double before = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
    timer.restart();
    ticks.start(5000);
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double main = threadSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
    f.mainPer30 = main * 30 / (timer.nsecsElapsed() / 1e9);
    f.perTick = f.ticks ? main * 1e3 / f.ticks : 0;
    f.longestWall = app.longestWall;
    f.longestProcessor = app.longestProcessor;
    return f;
}

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication<QApplication> app(argc, argv);
    TemporarySettings settings;
    VisualKit::installLook();
    int days = 3653;
    double seconds = 60, settle = 600;
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-projects");
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--days"))
            days = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1.0, args[i + 1].toDouble());
        else if (args[i] == QLatin1String("--settle"))
            settle = std::max(0.0, args[i + 1].toDouble());
        else if (args[i] == QLatin1String("--dir"))
            folder = args[i + 1];
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    QDir().mkpath(folder);
    const QString path = IdleHistory::path(folder, days);
    if (!QFile::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        addProjects(path, IdleHistory::generate(path, days));
        std::printf("%s : %d jours générés en %.1f s\n", qUtf8Printable(path), days, timer.nsecsElapsed() / 1e9);
    }
    {
        Database db(path);
        const auto rows =
            db.query(QStringLiteral("SELECT count(*) FROM activity"), {}, [](const Row& r) { return r.int64(0); });
        std::printf("== %s : %lld activités\n", qUtf8Printable(path), rows.empty() ? 0LL : (long long)rows.front());
    }

    const std::tuple<Shown, const char*, const char*> pages[] = {{Shown::none, "", "sans page"},
                                                                 {Shown::dashboard, "dashboard", "tableau de bord"},
                                                                 {Shown::projects, "projects", "projets & clients"},
                                                                 {Shown::reports, "reports", "rapports (tout)"}};
    std::printf("\n%-20s %14s %12s %12s %14s %14s %6s\n", "page", "fil princ.", "par pas", "page/pas", "plus long pas",
                "(processeur)", "pas");
    double baseline = 0;
    bool whole = true;
    for (const auto& [page, key, name] : pages) {
        if (!only.isEmpty() && only != QLatin1String(key))
            continue;
        const Figures f = measure(app, path, page, seconds, settle);
        if (page == Shown::none)
            baseline = f.perTick;
        std::printf("%-20s %12.3f s %9.1f ms %9.1f ms %11.1f ms %11.1f ms %6d%s\n", name, f.mainPer30, f.perTick,
                    f.perTick - baseline, f.longestWall, f.longestProcessor, f.ticks,
                    f.settled ? "" : " (lancement inachevé)");
        std::fflush(stdout);
        whole = whole && f.ticks > 0;
    }
    std::printf("(fil principal par 30 s d'enregistrement, par pas de l'enregistreur ; page/pas : moins le coût sans page)\n");
    if (!whole)
        return 1;
    std::printf("Mesures terminées\n");
    return 0;
}
