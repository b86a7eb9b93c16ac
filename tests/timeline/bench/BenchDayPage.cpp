// The day page's benchmark over a day of 5 000 short activities of alternating
// work (thousands of blocks): the day read with its blocks and summary, and one
// page refresh after a recording tick and a screen scrolled down, each the
// median of several runs; the first display of the page and the peak resident
// memory of the process. The page sits in a scroll area of a window's size, as
// the main window shows it.
//
//   bench_daypage [--activities 5000] [--runs 7]
//
// Figures only: nothing here is an assertion. The database is a temporary file.
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"
#include "timeline/DayPage.h"
#include "timeline/views/DayView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int activities = 5000;
    int runs = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--activities"))
            activities = args[i + 1].toInt();
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
    }
    TemporarySettings settings;
    const ProgramCalendar cal = Format::calendar();
    const double day = cal.startOfDay(QDateTime::currentSecsSinceEpoch());
    // Activities of 6 s from 06:00, so the day is today and read afresh each time.
    const double first = day + 6 * 3600.0;
    FakeClock clock(first + activities * 6.0 + 1);
    Clock::setShared(&clock);

    TempDatabase t;
    ActivityStore store(t.db());
    store.refresh();
    Catalog catalog(&t.db());
    ProjectStore projects(&t.db());
    Workspace workspace(&store, catalog, projects);
    Project p;
    p.name = QStringLiteral("Karvel");
    p.billable = true;
    p.rateCents = 9000;
    const std::int64_t karvel = projects.save(p);
    std::vector<std::int64_t> assigned;
    std::int64_t last = 0;
    t.db().transaction([&] {
        for (int i = 0; i < activities; ++i) {
            Activity a;
            a.start = first + i * 6.0;
            a.end = a.start + 6;
            // Three kinds of work in turn: each change of work starts a block.
            const QString sites[] = {Catalog::codeHostingDomain(), Catalog::videoDomain(),
                                     Catalog::designToolDomain()};
            a.bundleID = QStringLiteral("org.mozilla.firefox");
            a.appName = QStringLiteral("Firefox");
            a.domain = sites[i % 3];
            a.title = QStringLiteral("Page %1").arg(i % 30);
            last = store.insert(a);
            if (i % 8 == 0)
                assigned.push_back(last);
        }
    });
    catalog.assign(assigned, karvel, std::nullopt, QStringLiteral("manual"));

    DayRead read;
    std::vector<double> reads;
    for (int r = 0; r < runs; ++r)
        reads.push_back(timed([&] { read = DayPage::read(workspace, day); }));
    std::printf("Jour de %d activités : %zu blocs, %zu éléments\n", activities, read.blocks.size(),
                read.items.size());
    std::printf("Lecture du jour avec blocs et résumé : %.1f ms (médiane de %d)\n", median(reads), runs);

    ShellServices services;
    services.catalog = &catalog;
    services.workspace = &workspace;
    services.projects = &projects;
    QScrollArea window;
    window.setFrameShape(QFrame::NoFrame);
    window.setWidgetResizable(true);
    window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.resize(1120, 1200);
    DayView* page = nullptr;
    const double firstDisplay = timed([&] {
        page = new DayView(services);
        window.setWidget(page);
        window.show();
        QCoreApplication::processEvents();
    });
    std::printf("Premier affichage de la page : %.1f ms (%zu blocs)\n", firstDisplay, page->reading().blocks.size());
    DayView& view = *page;
    std::vector<double> refreshes;
    double end = first + activities * 6.0;
    for (int r = 0; r < runs; ++r) {
        // A tick: the open activity grows by five seconds and the page follows.
        end += 5;
        clock.set(end + 1);
        store.updateEnd(last, end);
        refreshes.push_back(timed([&] {
            workspace.publishChange();
            QCoreApplication::processEvents();
        }));
    }
    std::printf("Rafraîchissement de la page après un tick : %.1f ms (médiane de %d, %d lignes)\n",
                median(refreshes), runs, int(view.rows().size()));
    // Scrolling a screen down from the middle of the day, painted.
    QScrollBar* bar = window.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    std::vector<double> scrolls;
    for (int r = 0; r < runs; ++r)
        scrolls.push_back(timed([&] {
            bar->setValue(bar->value() + window.viewport()->height());
            QCoreApplication::processEvents();
        }));
    std::printf("Défilement d'un écran : %.1f ms (médiane de %d)\n", median(scrolls), runs);
    std::printf("Mémoire maximale : %ld Kio\n", peakKiB());
    Clock::setShared(nullptr);
    return 0;
}
