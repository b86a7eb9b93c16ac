// The dashboard over a long history: one drawing of the page (the figures of
// today, the fourteen days of the chart, the lists) and one to-bill pass over
// every day, each cold (stores just opened) and warm (the same stores again),
// with the longest time the main thread worked without turning its event loop
// during the pass, and the peak resident memory.
//
//   bench_dashboard [--years 10 | --days N] [--runs 3] [--db FILE] [--dir FOLDER]
//
// Without --db it reads the history that bench_history generates beside it
// (made by running it once when missing). Figures only, no assertion.
#include "app/AppModel.h"
#include "app/ui/VisualKit.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"
#include "storage/Format.h"
#include "timeline/DashboardModel.h"
#include "timeline/ToBillRefresh.h"
#include "timeline/views/DashboardView.h"
#include "HistoryFile.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

struct Stores {
    explicit Stores(const QString& path)
        : db(path),
          store(db),
          catalog(&db),
          projects(&db),
          billing(&db),
          workspace(&store, catalog, projects),
          tracker(nullptr),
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
    ActivityTracker tracker;
    FocusController focus;
    ShellServices services() { return {&model, &focus, &tracker, &projects, &catalog, &workspace, &billing}; }
};

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void line(const QString& label, double value, const char* unit) {
    std::printf("%s%10.1f %s\n", qUtf8Printable(label.leftJustified(48)), value, unit);
    std::fflush(stdout);
}

// One drawing of the page at the main window's page width.
double draw(Stores& s) {
    QElapsedTimer timer;
    timer.start();
    DashboardView page(s.services());
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(1120, 1200);
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    page.render(&image);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The reads one drawing makes, timed apart.
void parts(Stores& s) {
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const Dashboard::Span span = Dashboard::span(Dashboard::Scope::day, now, cal);
    const auto time = [](const char* label, const std::function<void()>& work) {
        QElapsedTimer timer;
        timer.start();
        work();
        line(QString::fromUtf8(label), double(timer.nsecsElapsed()) / 1e6, "ms");
    };
    time("  éléments du jour et résumé", [&] { Insights::summary(s.workspace.items(span.from, span.to), cal); });
    time("  quatorze jours du graphique",
         [&] { s.workspace.totals(Dashboard::historyStart(now, cal), span.to); });
    time("  statistiques de concentration", [&] { s.focus.stats(span.from, span.to); });
}

struct Pass {
    double ms = 0;
    double stall = 0;  // the most this thread worked between two turns of its loop
};

// One to-bill pass, from its start to its answer, the event loop turning.
Pass toBill(Stores& s) {
    ToBillRefresh refresh(s.workspace);
    QEventLoop loop;
    QTimer tick;
    double since = threadMilliseconds();
    Pass out;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = threadMilliseconds();
        out.stall = std::max(out.stall, now - since);
        since = now;
        if (refresh.answers() > 0)
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    since = threadMilliseconds();
    refresh.start();
    out.stall = std::max(out.stall, threadMilliseconds() - since);
    since = threadMilliseconds();
    tick.start(5);
    loop.exec();
    out.ms = double(timer.nsecsElapsed()) / 1e6;
    return out;
}

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemporarySettings settings;
    VisualKit::installLook();
    int years = 10;
    int days = 0;
    int runs = 3;
    QString path;
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-history");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--years"))
            years = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--days"))
            days = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--db"))
            path = args[i + 1];
        else if (args[i] == QLatin1String("--dir"))
            folder = args[i + 1];
    }
    if (path.isEmpty()) {
        const int span = days ? days : int(years * 365.25);
        path = HistoryFile::path(folder, span);
        if (!QFile::exists(path)) {
            std::printf("Génération de l'historique par bench_history…\n");
            std::fflush(stdout);
            QProcess::execute(
                QCoreApplication::applicationDirPath() + QStringLiteral("/bench_history"),
                {days ? QStringLiteral("--days") : QStringLiteral("--years"), QString::number(days ? days : years),
                 QStringLiteral("--runs"), QStringLiteral("1"), QStringLiteral("--dir"), folder});
            // Made after midnight, it bears the new day.
            if (!QFile::exists(path))
                path = HistoryFile::path(folder, span, QDate::currentDate());
        }
    }
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "Historique introuvable : %s\n", qUtf8Printable(path));
        return 1;
    }
    {
        Stores s(path);
        const auto rows =
            s.db.query(QStringLiteral("SELECT count(*) FROM activity"), {}, [](const auto& r) { return r.int64(0); });
        const long long count = rows.empty() ? 0 : rows.front();
        std::printf("== %s : %lld activités\n", qUtf8Printable(path), count);
    }

    {
        Stores s(path);
        std::printf("Lectures d'un dessin, à froid puis à chaud :\n");
        parts(s);
        parts(s);
    }
    std::vector<double> drawCold, drawWarm, billCold, billWarm, stallCold, stallWarm;
    for (int i = 0; i < runs; ++i) {
        {
            Stores s(path);
            drawCold.push_back(draw(s));
            drawWarm.push_back(draw(s));
        }
        {
            Stores s(path);
            const Pass cold = toBill(s);
            const Pass warm = toBill(s);
            billCold.push_back(cold.ms);
            stallCold.push_back(cold.stall);
            billWarm.push_back(warm.ms);
            stallWarm.push_back(warm.stall);
        }
    }
    line(QStringLiteral("Tableau de bord dessiné, à froid"), median(drawCold), "ms");
    line(QStringLiteral("Tableau de bord dessiné, à chaud"), median(drawWarm), "ms");
    line(QStringLiteral("Passe À facturer, à froid"), median(billCold), "ms");
    line(QStringLiteral("  plus long travail du fil principal"), median(stallCold), "ms");
    line(QStringLiteral("Passe À facturer, à chaud"), median(billWarm), "ms");
    line(QStringLiteral("  plus long travail du fil principal"), median(stallWarm), "ms");
    line(QStringLiteral("Mémoire résidente maximale"), peakMegabytes(), "Mo");
    return 0;
}
