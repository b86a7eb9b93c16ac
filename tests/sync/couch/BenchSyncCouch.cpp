// The first upload of a long history to a CouchDB-protocol server, beside the
// server's own floor for the same documents, then one exchange of 150 changes.
// Run through couch_server.py:
//   couch_server.py <npm folder> bench_sync_couch [activities] [bulk_floor.py]
#include "CouchComputer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>

using namespace CouchTest;

namespace {

// The process's resident memory, now and at its peak since the last reset (kB).
std::pair<long, long> memory() {
    QFile status(QStringLiteral("/proc/self/status"));
    long now = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').first().toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLong();
        }
    return {now, peak};
}

void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Processor seconds of this process, every thread.
double processorSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A working year: activities of two to three minutes, one after another.
void history(Computer& c, int count) {
    c.db().transaction([&] {
        c.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
        c.db().run(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                       "INSERT INTO activity (start, end, bundle_id, app_name, title, kind) "
                       "SELECT 1767225600 + i * 200, 1767225600 + i * 200 + 150, 'org.gnome.TextEditor', 'Éditeur', "
                       "'Document ' || i || '.txt', 'app' FROM n"),
                   {std::int64_t(count)});
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const QString floorScript = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (env("ORVALIE_COUCH_URL").isEmpty()) {
        std::puts("ORVALIE_COUCH_URL absent");
        return 1;
    }
    QNetworkAccessManager network;
    const QString database = env("ORVALIE_COUCH_URL") + QStringLiteral("/orvalie-orvalie");
    const QString passphrase = QStringLiteral("trois chats sur un toit");
    {
        // A server just started runs slower at first: a shorter upload warms it for
        // both measurements, then its data goes.
        request(network, "DELETE", database);
        Computer warm(env("ORVALIE_COUCH_URL"), env("ORVALIE_COUCH_PASSWORD"), passphrase);
        history(warm, std::min(count, 10000));
        warm.turnOn(3'600'000);
        request(network, "DELETE", database);
    }

    Computer a(env("ORVALIE_COUCH_URL"), env("ORVALIE_COUCH_PASSWORD"), passphrase);
    history(a, count);
    const long before = memory().first;
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const double processor = processorSeconds();
    const bool first = a.turnOn(3'600'000);
    const double upload = timer.elapsed() / 1000.0;
    const double busy = processorSeconds() - processor;
    const long peak = memory().second;
    const std::int64_t left = a.store.pendingCount();

    a.db().run(QStringLiteral("UPDATE activity SET title = title || ' (modifié)' "
                              "WHERE id IN (SELECT id FROM activity ORDER BY id LIMIT 150)"));
    const std::int64_t changed = a.store.pendingCount();
    timer.restart();
    const bool second = a.exchange(600'000);
    const double incremental = timer.elapsed() / 1000.0;

    std::printf("Premier envoi : %d activités en %.1f s (%.0f par seconde), %lld en attente après ; "
                "processeur de ce programme : %.1f s\n",
                count, upload, count / std::max(upload, 0.001), static_cast<long long>(left), busy);
    std::printf("Mémoire pendant l'envoi : %.0f Mo au plus (%.0f Mo avant)\n", peak / 1024.0, before / 1024.0);
    std::printf("Échange suivant : %lld changements en %.2f s\n", static_cast<long long>(changed), incremental);

    bool floorRead = floorScript.isEmpty();
    if (!floorScript.isEmpty()) {
        // The same documents posted by a plain script in batches of the engine's size.
        QProcess floor;
        floor.start(QStringLiteral("/usr/bin/python3"),
                    {floorScript, QStringLiteral("orvalie-orvalie"), QString::number(Couch::batchSize)});
        floor.waitForFinished(3'600'000);
        const QList<QByteArray> figures = floor.readAllStandardOutput().trimmed().split(' ');
        if (floor.exitCode() == 0 && figures.size() == 2) {
            const double seconds = figures[1].toDouble();
            std::printf("Plancher du serveur : %s documents par _bulk_docs de %d en %.1f s ; envoi / plancher = %.2f\n",
                        figures[0].constData(), Couch::batchSize, seconds, upload / std::max(seconds, 0.001));
            floorRead = true;
        } else {
            std::printf("Plancher du serveur non mesuré : %s\n", floor.readAllStandardError().constData());
        }
    }
    return first && second && floorRead && left == 0 && a.store.pendingCount() == 0 ? 0 : 1;
}
