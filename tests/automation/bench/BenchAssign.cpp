// Times assign_time applied over a whole generated history (150,000 rows by
// default, 150 a day, one in fifty idle), through the agent tools as the
// endpoint calls them: the count read on a worker, then the write a slice at a
// time from the event loop. Prints the call's time until its answer, rows per
// second, the longest main-thread step (the longest single event the main
// thread handled: a slice, a timer, the worker's answer; wall time, with its
// processor time beside) and the longest gap between the beats of a 10 ms
// timer; then the same for fifty clients at once, each applying its fiftieth
// of the history, for the write alone, with its number of slices, and for the
// same write in one transaction.
// Goal: no main-thread step over 100 ms. Figures only: it fails only when the
// answer or the rows are wrong.
//
//   bench_mcp_assign [rows]
#include "automation/MCPTools.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"
#include "../../support/MainThreadStall.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

std::int64_t count(Database& db, const QString& sql) {
    return db.query(sql, {}, [](const Row& r) { return r.int64(0); }).front();
}

void report(const char* step, double seconds, double stall, std::int64_t rows,
            TimedApplication<QCoreApplication>& app) {
    std::printf("%-34s %8.2f s %10.0f rows/s\n"
                "  longest main-thread step %6.1f ms (processor %.1f ms), longest gap between 10 ms beats %6.1f ms\n",
                step, seconds, double(rows) / seconds, app.longestWall, app.longestProcessor, stall * 1000);
    std::fflush(stdout);
    app.restart();
}

}

int main(int argc, char** argv) {
    TimedApplication<QCoreApplication> app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 150000;
    if (rows < 1)
        return 2;
    TemporarySettings settings;
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    ActivityStore store(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&store, catalog, projects);
    MCPTools tools(workspace, projects, catalog, nullptr);

    constexpr int perDay = 150;
    const double first = double(QDateTime::currentSecsSinceEpoch()) - double(rows / perDay + 2) * 86400;
    QElapsedTimer timer;
    timer.start();
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                          "INSERT INTO activity (start, end, bundle_id, app_name, title, kind)\n"
                          "SELECT ? + (i / ?) * 86400 + (i % ?) * 300, ? + (i / ?) * 86400 + (i % ?) * 300 + 290,\n"
                          "'org.example.Editor', 'Editor', 'notes ' || (i % 7), CASE i % 50 WHEN 49 THEN 'idle' ELSE 'app' END\n"
                          "FROM n"),
           {rows, first, perDay, perDay, first, perDay, perDay});
    // As the program leaves them after its launch: indexes made, search index filled.
    store.refresh();
    while (!store.fillSearchIndex(5000)) {
    }
    std::printf("%d rows over %d days generated in %.1f s\n", rows, rows / perDay + 1, timer.nsecsElapsed() / 1e9);
    const std::int64_t wanted = rows - rows / 50;
    Project p;
    p.name = QStringLiteral("Karvel");
    projects.save(p);

    // The whole call, as the endpoint makes it.
    const QJsonObject call{
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("id"), 1},
        {QStringLiteral("method"), QStringLiteral("tools/call")},
        {QStringLiteral("params"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("assign_time")},
                     {QStringLiteral("arguments"), QJsonObject{{QStringLiteral("project"), QStringLiteral("Karvel")},
                                                               {QStringLiteral("from"), QStringLiteral("0001-01-01T00:00")},
                                                               {QStringLiteral("to"), QStringLiteral("9999-12-31T23:59")},
                                                               {QStringLiteral("dry_run"), false}}}}}};
    std::optional<QJsonObject> answer;
    int answers = 0;
    timer.restart();
    app.restart();
    double stall = longestMainThreadStall([&](std::function<void()> finished) {
        tools.handle(call, [&, finished](const std::optional<QJsonObject>& a) {
            answer = a;
            ++answers;
            finished();
        });
    });
    report("assign_time applied (whole call)", timer.nsecsElapsed() / 1e9, stall, wanted, app);
    const std::int64_t atAnswer = count(db, QStringLiteral("SELECT COUNT(*) FROM assignment WHERE source = 'manual'"));
    const QJsonObject result = answer ? answer->value(QStringLiteral("result")).toObject() : QJsonObject();
    const QJsonObject structured = result.value(QStringLiteral("structuredContent")).toObject();
    if (answers != 1 || result.value(QStringLiteral("isError")).toBool() ||
        !structured.value(QStringLiteral("applied")).toBool() ||
        structured.value(QStringLiteral("activities")).toInteger() != wanted || atAnswer != wanted) {
        std::printf("wrong answer (%d answers, %lld rows written): %s\n", answers, static_cast<long long>(atAnswer),
                    qUtf8Printable(result.value(QStringLiteral("content")).toArray().first().toObject()
                                       .value(QStringLiteral("text")).toString()));
        return 1;
    }

    // Fifty clients at once, each applying its fiftieth of the history to
    // another project: fifty reads on workers, fifty series of slices.
    Project lumen;
    lumen.name = QStringLiteral("Lumen");
    projects.save(lumen);
    constexpr int clients = 50;
    const double last = first + double(rows / perDay + 1) * 86400;
    int answered = 0, failed = 0;
    timer.restart();
    app.restart();
    stall = longestMainThreadStall([&](std::function<void()> finished) {
        for (int k = 0; k < clients; ++k) {
            const auto at = [&](int i) {
                return QDateTime::fromSecsSinceEpoch(qint64(first + (last - first) * i / clients), Qt::UTC)
                    .toString(Qt::ISODate);
            };
            QJsonObject part = call;
            QJsonObject params = part.value(QStringLiteral("params")).toObject();
            params.insert(QStringLiteral("arguments"),
                          QJsonObject{{QStringLiteral("project"), QStringLiteral("Lumen")},
                                      {QStringLiteral("from"), at(k)},
                                      {QStringLiteral("to"), at(k + 1)},
                                      {QStringLiteral("dry_run"), false}});
            part.insert(QStringLiteral("params"), params);
            part.insert(QStringLiteral("id"), k + 2);
            tools.handle(part, [&, finished](const std::optional<QJsonObject>& a) {
                const QJsonObject r = a ? a->value(QStringLiteral("result")).toObject() : QJsonObject();
                if (!a || r.value(QStringLiteral("isError")).toBool())
                    ++failed;
                if (++answered == clients)
                    finished();
            });
        }
    });
    report("50 clients at once (each 1/50)", timer.nsecsElapsed() / 1e9, stall, wanted, app);
    const std::int64_t lumenRows = count(db, QStringLiteral("SELECT COUNT(*) FROM assignment JOIN project ON "
                                                            "project.id = assignment.project_id WHERE project.name = 'Lumen'"));
    if (failed != 0 || lumenRows != wanted) {
        std::printf("wrong answers (%d failed, %lld rows written)\n", failed, static_cast<long long>(lumenRows));
        return 1;
    }

    // The write alone, back to no project: every row is updated this time.
    const std::vector<std::int64_t> ids = db.query(
        QStringLiteral("SELECT id FROM activity WHERE kind != 'idle' ORDER BY start"), {}, [](const Row& r) { return r.int64(0); });
    Catalog::Sliced written;
    timer.restart();
    app.restart();
    stall = longestMainThreadStall([&](std::function<void()> finished) {
        catalog.assignInSlices(ids, std::nullopt, std::nullopt, QStringLiteral("manual"),
                               [&, finished](const Catalog::Sliced& s) {
                                   written = s;
                                   finished();
                               });
    });
    report("the write alone", timer.nsecsElapsed() / 1e9, stall, wanted, app);
    std::printf("  %d slices of at most %zu ids and about %d ms\n", written.slices, Catalog::sliceIds,
                Catalog::sliceBudgetMs);
    if (written.error || written.written != ids.size() ||
        count(db, QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id IS NULL")) != wanted)
        return 1;
    // For comparison: the same rows back to the project in one transaction,
    // as the write was made before it was sliced.
    const std::int64_t karvel = projects.projects().front().id;
    timer.restart();
    app.restart();
    stall = longestMainThreadStall([&](std::function<void()> finished) {
        catalog.assign(ids, karvel, std::nullopt, QStringLiteral("manual"));
        finished();
    });
    report("one transaction (for comparison)", timer.nsecsElapsed() / 1e9, stall, wanted, app);
    std::printf("Mesures terminées\n");
    return 0;
}
