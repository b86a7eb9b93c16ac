// Times the first upload of a long history to a CouchDB-protocol server and one
// incremental exchange after it. Run through couch_server.py:
//   couch_server.py <npm folder> bench_sync_couch [activities]
#include "CouchComputer.h"

#include <QCoreApplication>
#include <cstdio>

using namespace CouchTest;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    if (env("ORVALIE_COUCH_URL").isEmpty()) {
        std::puts("ORVALIE_COUCH_URL absent");
        return 1;
    }
    QNetworkAccessManager network;
    request(network, "DELETE", env("ORVALIE_COUCH_URL") + QStringLiteral("/orvalie-orvalie"));
    Computer a(env("ORVALIE_COUCH_URL"), env("ORVALIE_COUCH_PASSWORD"), QStringLiteral("trois chats sur un toit"));
    // A working year: activities of two to three minutes, one after another.
    a.db().transaction([&] {
        a.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
        a.db().run(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                       "INSERT INTO activity (start, end, bundle_id, app_name, title, kind) "
                       "SELECT 1767225600 + i * 200, 1767225600 + i * 200 + 150, 'org.gnome.TextEditor', 'Éditeur', "
                       "'Document ' || i || '.txt', 'app' FROM n"),
                   {std::int64_t(count)});
    });
    QElapsedTimer timer;
    timer.start();
    const bool first = a.turnOn(3'600'000);
    const double upload = timer.elapsed() / 1000.0;
    const std::int64_t left = a.store.pendingCount();

    a.db().run(QStringLiteral("UPDATE activity SET title = title || ' (modifié)' WHERE id % 1000 = 0"));
    const std::int64_t changed = a.store.pendingCount();
    timer.restart();
    const bool second = a.exchange(600'000);
    const double incremental = timer.elapsed() / 1000.0;

    std::printf("Premier envoi : %d activités en %.1f s (%.0f par seconde), %lld en attente après\n", count, upload,
                count / std::max(upload, 0.001), static_cast<long long>(left));
    std::printf("Échange suivant : %lld changements en %.2f s\n", static_cast<long long>(changed), incremental);
    return first && second && left == 0 && a.store.pendingCount() == 0 ? 0 : 1;
}
