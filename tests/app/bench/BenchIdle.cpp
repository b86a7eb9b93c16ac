// The program left open on its dashboard, idle, over an empty history, one
// year and ten years (430 activities a day): the main thread's processor time
// per 30 s of idling and its longest step (the longest single event it handled:
// a refresh, a tick, a worker's answer, a drawing; wall time, with its
// processor time beside), side by side. Then, at ten years, the agent's widest
// calls (get_summary and assign_time over the whole history) with the longest
// main-thread step of each. Goal: no step over 100 ms, and idling at ten years
// costs at most three times what it costs on an empty history.
//
//   bench_idle [--seconds 30] [--settle 120] [--days 0,365,3653] [--dir FOLDER] [--no-calls]
//
// Each size runs in a process of its own (a whole AppController, its stores and
// its main window), with its own preferences and folders. Before measuring it
// waits until the process has worked under a tenth of a core for five seconds
// (its launch reads done), at most --settle seconds. Under X11 (for instance
// X11_TEST_WM=openbox tests/platform/x11_backend.sh build/tests/bench_idle) the
// recorder records the front window as in use; offscreen it records nothing.
// Histories are made once per day and size into FOLDER ("bench-idle" beside the
// program): the first run over a new one also fills its search index and day
// digests at launch. Figures only: it fails only when a size gives no figures or
// a call no answer.
//
//   bench_idle --first-launch [--days 3653] [--dir FOLDER]
//
// The first launch over a history that an older version left: no search index,
// no day digests, none of the store's own indexes. Each run starts from a fresh
// copy of a file never launched ("first-…" in FOLDER) and lasts until the search
// index is filled: how long that takes, the main thread's processor time (per
// 30 s and in all), its longest step, the longest gap between the beats of a
// 10 ms timer (what the window and the endpoint wait at worst), the longest of
// the recorder's writes made every five seconds meanwhile, the file's size
// before and after, and how long the stores' creation and the launch took
// (called outside the event loop, so in no step).
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AreaViews.h"
#include "app/ui/VisualKit.h"
#include "capture/ActivityTracker.h"
#include "automation/MCPTools.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/views/DashboardView.h"
#include "../../support/IdleHistory.h"
#include "../../support/MainThreadStall.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

namespace {

double threadMilliseconds() { return threadSeconds(CLOCK_THREAD_CPUTIME_ID) * 1e3; }
double processSeconds() { return threadSeconds(CLOCK_PROCESS_CPUTIME_ID); }

[[gnu::format(printf, 1, 2)]] void print(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vprintf(format, values);
    va_end(values);
    std::fflush(stdout);
}

// Lets the event loop turn until `done`, noting the longest gap between the
// beats of a 10 ms timer (seconds).
double turnUntil(const std::function<bool()>& done) { return longestStall([] {}, done).wall; }

// How many times the dashboard read its figures.
int dashboardRefreshes() {
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* page = qobject_cast<DashboardView*>(w))
            count += page->refreshes();
    return count;
}

// One size, in this process: settles, idles, and at ten years calls the agent.
int child(TimedApplication<QApplication>& app, const QString& path, double seconds, double settle, bool calls) {
    TemporarySettings settings;
    settings.settings().setValue(QStringLiteral("onboardingDone"), true);
    qputenv("ORVALIE_DB", path.toUtf8());
    VisualKit::install();
    AreaViews::registerAll();  // the pages, as the program registers them
    QElapsedTimer timer;
    timer.start();
    AppController controller(true);
    controller.createStores();
    controller.launch();
    controller.showMain(Page::dashboard);

    // The launch's reads, until five seconds pass with the process under a tenth of a core.
    double windowStart = 0, windowProcess = processSeconds();
    double gap = turnUntil([&] {
        const double now = timer.nsecsElapsed() / 1e9;
        if (now >= settle)
            return true;
        if (now - windowStart < 5)
            return false;
        const bool quiet = processSeconds() - windowProcess < 0.1 * (now - windowStart);
        windowStart = now;
        windowProcess = processSeconds();
        return quiet;
    });
    print("launch %.1f %.1f %.1f %.1f\n", timer.nsecsElapsed() / 1e9, app.longestWall, app.longestProcessor, gap * 1e3);

    app.restart();
    const double mainBefore = threadMilliseconds() / 1e3, processBefore = processSeconds();
    const int refreshesBefore = dashboardRefreshes();
    timer.restart();
    // No beating timer here: its own wake-ups would count as idling work. The
    // recorder reads its figures again at every five-second tick that moves the
    // open row's end, and the pages with it; with no window in front to record
    // (offscreen, or a bare X server) its ticks write nothing, so they are made
    // here, and only then: beside the recorder's own, at a phase that differs
    // from one launch to the next, they would add refreshes to some sizes only.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &controller, [&] {
        if (!controller.tracker().current())
            controller.tracker().refresh();
    });
    ticks.start(5000);
    QTimer::singleShot(int(seconds * 1000), &app, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const double scale = 30 / (timer.nsecsElapsed() / 1e9);
    print("idle %.3f %.3f %.1f %.1f %d\n", (threadMilliseconds() / 1e3 - mainBefore) * scale,
          (processSeconds() - processBefore) * scale, app.longestWall, app.longestProcessor,
          dashboardRefreshes() - refreshesBefore);

    if (calls) {
        Project p;
        p.name = QStringLiteral("Agent");
        controller.projects().save(p);
        MCPTools tools(controller.workspace(), controller.projects(), controller.catalog(), &controller.focus());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const auto call = [&](const char* label, const QString& name, const QJsonObject& arguments) {
            const QJsonObject request{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                      {QStringLiteral("id"), 1},
                                      {QStringLiteral("method"), QStringLiteral("tools/call")},
                                      {QStringLiteral("params"),
                                       QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}}};
            std::optional<QJsonObject> answer;
            app.restart();
            timer.restart();
            const double mainStart = threadMilliseconds();
            const Stall stall = longestStall(
                [&] {
                    tools.handle(request, [&](const std::optional<QJsonObject>& a) { answer = a; });
                },
                [&] { return answer.has_value(); });
            const QJsonObject result = answer ? answer->value(QStringLiteral("result")).toObject() : QJsonObject();
            print("call %s %.2f %.1f %.1f %.1f %.1f %.2f %s\n", label, timer.nsecsElapsed() / 1e9, app.longestWall,
                  app.longestProcessor, stall.wall * 1e3, stall.busy * 1e3, (threadMilliseconds() - mainStart) / 1e3,
                  result.value(QStringLiteral("isError")).toBool(!answer) ? "error" : "ok");
        };
        call("get_summary", QStringLiteral("get_summary"),
             {{QStringLiteral("from"), QStringLiteral("0001-01-01")}, {QStringLiteral("to"), today}});
        call("assign_time", QStringLiteral("assign_time"),
             {{QStringLiteral("project"), QStringLiteral("Agent")},
              {QStringLiteral("from"), QStringLiteral("0001-01-01T00:00")},
              {QStringLiteral("to"), QStringLiteral("9999-12-31T23:59")},
              {QStringLiteral("dry_run"), false}});
    }
    controller.closeCurrent();
    return 0;
}

// The search index of the file is whole (read on the program's own connection).
bool searchFilled(Database& db) {
    bool filled = false;
    try {
        db.forEachRow(QStringLiteral("SELECT frontier FROM activity_search_state"), {},
                      [&](const Row& r) { filled = r.int64(0) == std::numeric_limits<std::int64_t>::max(); });
    } catch (const DatabaseError&) {
    }
    return filled;
}

double fileMegabytes(const QString& path) {
    return double(QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size()) / 1e6;
}

// The first launch over a file no version of the program with a search index
// opened, until its index is filled (at most `limit` seconds).
int firstLaunch(TimedApplication<QApplication>& app, const QString& path, double limit) {
    TemporarySettings settings;
    settings.settings().setValue(QStringLiteral("onboardingDone"), true);
    qputenv("ORVALIE_DB", path.toUtf8());
    VisualKit::install();
    AreaViews::registerAll();
    const double before = fileMegabytes(path);
    QElapsedTimer timer;
    timer.start();
    const double mainStart = threadMilliseconds();
    app.restart();
    AppController controller(true);
    controller.createStores();
    controller.launch();
    controller.showMain(Page::dashboard);
    // The stores' creation and the launch's steps, called here outside the event loop.
    const double launchMilliseconds = timer.nsecsElapsed() / 1e6;
    Database* db = controller.database();
    ActivityStore* store = controller.activityStore();
    if (!db || !store)
        return 1;
    // The recorder's writes, as its tick makes them every five seconds over a
    // window in front (offscreen it records nothing): a row opened, then its end moved.
    double longestWrite = 0;
    int writes = 0;
    std::int64_t row = 0;
    const auto tick = [&] {
        QElapsedTimer write;
        write.start();
        const double now = Clock::shared().now();
        try {
            if (row == 0) {
                Activity a;
                a.start = now;
                a.end = now + 5;
                a.bundleID = QStringLiteral("org.gnome.TextEditor");
                a.appName = QStringLiteral("Éditeur de texte");
                a.title = QStringLiteral("premier lancement zanzibar");
                row = store->insert(a);
            } else {
                store->updateEnd(row, now);
            }
            ++writes;
        } catch (const DatabaseError& e) {
            print("écriture refusée : %s\n", qUtf8Printable(e.description()));
        }
        longestWrite = std::max(longestWrite, write.nsecsElapsed() / 1e6);
    };
    tick();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, tick);
    ticks.start(5000);
    bool filled = searchFilled(*db);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] { filled = searchFilled(*db); });
    check.start(1000);
    const Stall stall = longestStall([] {}, [&] { return filled || timer.nsecsElapsed() / 1e9 > limit; });
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double main = (threadMilliseconds() - mainStart) / 1e3;
    // The row written meanwhile is found, once.
    const auto found = store->search(QStringLiteral("zanzibar"), 0, Clock::shared().now() + 60, 10);
    print("first %.1f %.3f %.2f %.1f %.1f %.1f %.1f %d %.0f %.0f %d %d %.0f\n", seconds, main * 30 / seconds, main,
          app.longestWall, app.longestProcessor, stall.wall * 1e3, longestWrite, writes, before, fileMegabytes(path),
          filled ? 1 : 0, int(found.size()), launchMilliseconds);
    controller.closeCurrent();
    return 0;
}

struct Figures {
    QStringList first;
    QStringList launch, idle;
    std::map<QString, QStringList> calls;
};

Figures parse(const QByteArray& output) {
    Figures f;
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList words = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("first"))
            f.first = words.mid(1);
        else if (words.value(0) == QLatin1String("launch"))
            f.launch = words.mid(1);
        else if (words.value(0) == QLatin1String("idle"))
            f.idle = words.mid(1);
        else if (words.value(0) == QLatin1String("call"))
            f.calls[words.value(1)] = words.mid(2);
    }
    return f;
}

QString sizeName(int days) {
    if (days == 0)
        return QStringLiteral("vide");
    if (days % 365 <= 1)
        return QStringLiteral("%1 an%2").arg(days / 365).arg(days >= 730 ? QStringLiteral("s") : QString());
    return QStringLiteral("%1 jours").arg(days);
}

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication<QApplication> app(argc, argv);
    const QStringList args = app.arguments();
    double seconds = 30, settle = 120;
    QList<int> sizes{0, 365, 3653};
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-idle");
    QString childPath;
    bool calls = true;
    bool first = false;
    double limit = 1800;
    for (int i = 1; i < args.size(); ++i) {
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--no-calls")) {
            calls = false;
            continue;
        }
        if (args[i] == QLatin1String("--first-launch")) {
            first = true;
            continue;
        }
        if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1.0, value.toDouble());
        else if (args[i] == QLatin1String("--settle"))
            settle = std::max(0.0, value.toDouble());
        else if (args[i] == QLatin1String("--dir"))
            folder = value;
        else if (args[i] == QLatin1String("--child"))
            childPath = value;
        else if (args[i] == QLatin1String("--first-child")) {
            childPath = value;
            first = true;
        } else if (args[i] == QLatin1String("--limit"))
            limit = std::max(1.0, value.toDouble());
        else if (args[i] == QLatin1String("--days")) {
            sizes.clear();
            for (const QString& d : value.split(QLatin1Char(',')))
                sizes << std::max(0, d.toInt());
        } else {
            std::fprintf(stderr, "Option inconnue : %s\n", qUtf8Printable(args[i]));
            return 2;
        }
        ++i;
    }
    if (!childPath.isEmpty())
        return first ? firstLaunch(app, childPath, limit) : child(app, childPath, seconds, settle, calls);

    QDir().mkpath(folder);
    std::vector<std::pair<int, Figures>> measured;
    for (int days : sizes) {
        // A first launch runs on a copy of a file never launched, made again each time.
        const QString generated = first ? folder + QStringLiteral("/first-") + QFileInfo(IdleHistory::path(folder, days)).fileName()
                                        : IdleHistory::path(folder, days);
        if (!QFile::exists(generated)) {
            QElapsedTimer timer;
            timer.start();
            IdleHistory::generate(generated, days);
            print("%s : %d jours générés en %.1f s\n", qUtf8Printable(generated), days, timer.nsecsElapsed() / 1e9);
        }
        QString path = generated;
        if (first) {
            path = folder + QStringLiteral("/first-launch.sqlite");
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
            if (!QFile::copy(generated, path)) {
                std::fprintf(stderr, "Copie impossible : %s\n", qUtf8Printable(path));
                return 1;
            }
        }
        // Its own preferences, folders and no session bus: nothing of the user's is read or written.
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString place = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(place);
            env.insert(QString::fromLatin1(name), place);
        }
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("bus")));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList childArgs{QStringLiteral("--child"), path, QStringLiteral("--seconds"), QString::number(seconds),
                              QStringLiteral("--settle"), QString::number(settle)};
        if (first)
            childArgs = {QStringLiteral("--first-child"), path, QStringLiteral("--limit"), QString::number(limit)};
        else if (!calls || days != sizes.back())
            childArgs << QStringLiteral("--no-calls");
        run.start(QCoreApplication::applicationFilePath(), childArgs);
        run.waitForFinished(-1);
        const QByteArray output = run.readAllStandardOutput();
        std::fputs(output.constData(), stdout);
        measured.emplace_back(days, parse(output));
    }

    if (first) {
        bool whole = true;
        for (const auto& [days, f] : measured) {
            const QStringList& l = f.first;
            if (l.size() < 12) {
                whole = false;
                continue;
            }
            print("\nPremier lancement sur %s : index de recherche %s en %s s ; fil principal %s s par 30 s (%s s en "
                  "tout) ; plus long pas %s ms (processeur %s ms) ; plus long écart entre battements %s ms ; plus "
                  "longue des %s écritures du relevé %s ms ; base %s Mo puis %s Mo ; ligne écrite pendant le "
                  "remplissage trouvée %s fois ; création des magasins et lancement (hors boucle) %s ms\n",
                  qUtf8Printable(sizeName(days)), l[10] == QLatin1String("1") ? "rempli" : "non rempli",
                  qUtf8Printable(l[0]), qUtf8Printable(l[1]), qUtf8Printable(l[2]), qUtf8Printable(l[3]),
                  qUtf8Printable(l[4]), qUtf8Printable(l[5]), qUtf8Printable(l[7]), qUtf8Printable(l[6]),
                  qUtf8Printable(l[8]), qUtf8Printable(l[9]), qUtf8Printable(l[11]),
                  qUtf8Printable(l.value(12, QStringLiteral("?"))));
            whole = whole && l[10] == QLatin1String("1") && l[11] == QLatin1String("1");
        }
        if (!whole)
            return 1;
        print("Mesures terminées\n");
        return 0;
    }

    print("\n%-10s %12s %12s %14s %14s %10s %12s %14s\n", "historique", "fil princ.", "processus", "plus long pas",
          "(processeur)", "lectures", "par lecture", "lancement");
    for (const auto& [days, f] : measured) {
        const auto field = [](const QStringList& l, int i) { return l.value(i, QStringLiteral("?")); };
        const int reads = f.idle.value(4).toInt();
        const QString perRead = reads > 0 ? QString::number(f.idle.value(0).toDouble() * 1e3 / reads, 'f', 1)
                                          : QStringLiteral("?");
        print("%-10s %10s s %10s s %11s ms %11s ms %10s %9s ms %11s ms\n", qUtf8Printable(sizeName(days)),
              qUtf8Printable(field(f.idle, 0)), qUtf8Printable(field(f.idle, 1)), qUtf8Printable(field(f.idle, 2)),
              qUtf8Printable(field(f.idle, 3)), qUtf8Printable(field(f.idle, 4)), qUtf8Printable(perRead),
              qUtf8Printable(field(f.launch, 1)));
    }
    print("(processeur par 30 s d'inactivité sur le tableau de bord, lectures du tableau de bord pendant ce temps et "
          "fil principal par lecture ; lancement : son plus long pas)\n");
    for (const auto& [days, f] : measured)
        for (const auto& [name, l] : f.calls)
            print("%s, %s sur tout l'historique : %s s (fil principal %s s), plus long pas %s ms (processeur %s ms), "
                  "plus long écart entre battements %s ms (processeur %s ms), %s\n",
                  qUtf8Printable(sizeName(days)), qUtf8Printable(name), qUtf8Printable(l.value(0)),
                  qUtf8Printable(l.value(5)), qUtf8Printable(l.value(1)), qUtf8Printable(l.value(2)),
                  qUtf8Printable(l.value(3)), qUtf8Printable(l.value(4)), qUtf8Printable(l.value(6)));
    // A size without its figures, or a call that failed, is no measure.
    for (const auto& [days, f] : measured)
        if (f.idle.size() < 5 || f.launch.size() < 4 ||
            std::any_of(f.calls.begin(), f.calls.end(), [](const auto& c) { return c.second.value(6) != QLatin1String("ok"); }))
            return 1;
    if (calls && !sizes.isEmpty() && measured.back().second.calls.size() != 2)
        return 1;
    print("Mesures terminées\n");
    return 0;
}
