// Firefox's files as a long-used profile has them while Firefox runs, for
// measuring what the program pays at each Firefox title change: a history of
// 100 000 pages and 200 000 visits (about 50 MB), held open in WAL mode, and a
// session of a few tabs. Prints "prêt" once made, then for each title read on
// its input records a visit of a page with that title, as Firefox does when
// a page shows, and prints "vu". Not a test.
// Usage: orvalie_fake_firefox_history <profile folder>
#include "../../support/FirefoxHistory.h"
#include "../../support/FirefoxSessionFile.h"

#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s <dossier du profil>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder + QStringLiteral("/sessionstore-backups"));
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    FirefoxHistory history(folder + QStringLiteral("/places.sqlite"));
    history.fill(100000, 200000, now);
    if (!history.ok()) {
        std::fprintf(stderr, "historique : %s\n", qPrintable(history.error()));
        return 1;
    }
    QFile session(folder + QStringLiteral("/sessionstore-backups/recovery.jsonlz4"));
    if (!session.open(QIODevice::WriteOnly)
        || session.write(mozLz4(sessionJson({{{{QStringLiteral("Accueil"), QStringLiteral("https://karvel.example/")},
                                               {QStringLiteral("Devis"), QStringLiteral("https://app.karvel.example/devis")},
                                               {QStringLiteral("Boîte de réception"), QStringLiteral("https://mail.example/")}},
                                              2}})))
               < 0)
        return 1;
    session.close();
    std::printf("prêt\n");
    std::fflush(stdout);
    int n = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const QString title = QString::fromStdString(line);
        history.visit(QStringLiteral("https://site%1.example/page-%2").arg(n % 40).arg(n),
                      title, double(QDateTime::currentMSecsSinceEpoch()) / 1000);
        ++n;
        if (!history.ok()) {
            std::fprintf(stderr, "visite : %s\n", qPrintable(history.error()));
            return 1;
        }
        std::printf("vu\n");
        std::fflush(stdout);
    }
    return 0;
}
