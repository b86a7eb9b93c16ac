#include "selfcheck/BenchCheck.h"

#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "selfcheck/RulesCheck.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/Console.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <functional>
#include <memory>

namespace CommandLineTools {

namespace {

struct Source {
    const char* appName;
    const char* bundleID;
    const char* title;
    std::optional<QString> domain;
};

// One line "label (46 characters) milliseconds ms", without locale.
void timed(const QString& label, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    Console::out(label.leftJustified(46) + QLatin1Char(' ') + QString::number(ms, 'f', 1).rightJustified(7) +
                 QStringLiteral(" ms"));
}

QString verdict(bool ok) { return ok ? QStringLiteral("OK") : QStringLiteral("ÉCHEC"); }

}  // namespace

int bench() {
    TemporarySettings settings;  // the project store reads the active project
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(SelfCheck::temporaryPath(QStringLiteral("bench"), QStringLiteral(".sqlite")));
    } catch (const DatabaseError&) {
        Console::out(QStringLiteral("base impossible"));
        return 1;
    }
    ActivityStore store(*db);
    store.refresh();
    Catalog catalog(db.get());
    ProjectStore projects(db.get());
    projects.save(sampleProject(QStringLiteral("Refonte"), Project::RateKind::day, 55000, Project::Rounding::halfDay));
    projects.save(sampleProject(QStringLiteral("Maquettes"), Project::RateKind::hour, 6500, Project::Rounding::none));
    const auto projectAt = [&](std::size_t i) -> std::optional<std::int64_t> {
        return i < projects.projects().size() ? std::optional<std::int64_t>(projects.projects()[i].id) : std::nullopt;
    };
    Rule title;
    title.field = Rule::Field::title;
    title.pattern = QStringLiteral("karvel");
    title.projectID = projectAt(0);
    catalog.save(title);
    Rule design;
    design.field = Rule::Field::domain;
    design.pattern = Catalog::designToolDomain();
    design.projectID = projectAt(1);
    catalog.save(design);
    Workspace ws(&store, catalog, projects);

    const Source sources[8] = {
        {"Xcode", "com.apple.dt.Xcode", "Karvel — HomeView.txt", std::nullopt},
        {"Arc", "company.thebrowser.Browser", "PR", Catalog::codeHostingDomain()},
        {"Mail", "com.apple.mail", "Re: devis", std::nullopt},
        {"Arc", "company.thebrowser.Browser", "Maquette", Catalog::designToolDomain()},
        {"Slack", "com.tinyspeck.slackmacgap", "Général", std::nullopt},
        {"Arc", "company.thebrowser.Browser", "Vidéo", Catalog::videoDomain()},
        {"Notes", "com.apple.Notes", "Idées", std::nullopt},
        {"Ghostty", "com.mitchellh.ghostty", "~/dev", std::nullopt},
    };

    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const double today = cal.startOfDay(now);
    const double tomorrow = cal.endOfDay(today);

    QElapsedTimer generation;
    generation.start();
    try {
        db->transaction([&] {
            for (int d = 0; d < 60; ++d) {
                double t = cal.startOfDay(cal.addDays(today, -d)) + 32400;
                for (int i = 0; i < 150; ++i) {
                    const Source& s = sources[(d + 7 * i) % 8];
                    const double duration = (i * 37) % 300 + 30;
                    Activity a;
                    a.start = t;
                    a.end = t + duration;
                    a.appName = QString::fromUtf8(s.appName);
                    a.bundleID = QString::fromUtf8(s.bundleID);
                    a.title = QString::fromUtf8(s.title);
                    a.domain = s.domain;
                    a.kind = i % 25 == 0 ? Activity::Kind::idle : Activity::Kind::app;
                    store.insert(a);
                    t += duration;
                }
            }
        });
    } catch (const DatabaseError& e) {
        // The timings would run on an empty history and look excellent: say so.
        Console::err(QStringLiteral("Génération impossible : ") + e.description());
    }
    Console::out(QStringLiteral("Génération de 9 000 activités : %1 ms").arg(generation.elapsed()));

    const double weekStart = cal.startOfWeek(today);
    const double fourteen = cal.startOfDay(cal.addDays(today, -13));
    const double past = Insights::distantPast;

    timed(QStringLiteral("Aujourd'hui : lecture + classement"), [&] { ws.items(today, tomorrow); });
    timed(QStringLiteral("Aujourd'hui : résumé"), [&] { Insights::summary(ws.items(today, tomorrow), cal); });
    timed(QStringLiteral("Semaine : résumé"), [&] { Insights::summary(ws.items(weekStart, tomorrow), cal); });
    const auto history = [&] { Insights::daily(ws.items(fourteen, tomorrow), fourteen, 14, cal); };
    timed(QStringLiteral("14 jours : historique"), history);
    timed(QStringLiteral("Tout l'historique : classement (carte À facturer)"), [&] { ws.items(past, now); });
    Console::out(QStringLiteral("— à chaud (jours passés en cache) —"));
    timed(QStringLiteral("14 jours : historique"), history);
    timed(QStringLiteral("Tout l'historique : classement"), [&] { ws.items(past, now); });

    // 1. The cache gives what a direct computation gives.
    {
        const Summary cached = Insights::summary(ws.items(past, tomorrow), cal);
        std::vector<Activity> list;
        try {
            list = store.activities(past, tomorrow);
        } catch (const DatabaseError&) {
        }
        for (Activity& a : list) {
            a.start = std::max(a.start, past);
            a.end = std::min(a.end, tomorrow);
        }
        const Summary direct = Insights::summary(catalog.classify(list, projects.projects()), cal);
        const bool same = std::abs(cached.active - direct.active) < 1.0 &&
                          std::abs(cached.billable - direct.billable) < 1.0 && cached.amountCents == direct.amountCents;
        Console::out(QStringLiteral("Cache identique au calcul direct : ") + verdict(same) + QStringLiteral(" (") +
                     Format::duration(cached.billable) + QStringLiteral(" facturables)"));
    }

    // 2. A correction published by the catalog reaches a cached day.
    const double correction = cal.startOfDay(cal.addDays(today, -7));
    const double correctionEnd = cal.endOfDay(correction);
    std::vector<std::int64_t> ids;
    for (const Classified& i : ws.items(correction, correctionEnd))
        ids.push_back(i.activity.id);
    const auto second = projectAt(1);
    catalog.assign(ids, second, std::nullopt, QStringLiteral("manual"));
    {
        bool followed = !ids.empty() && second;
        for (const Classified& i : ws.items(correction, correctionEnd))
            if (i.activity.kind != Activity::Kind::idle)
                followed = followed && i.project && i.project->id == *second;
        Console::out(QStringLiteral("Cache mis à jour après une correction : ") + verdict(followed));
    }

    // 3. An erasure publishes nothing: the day's fingerprint must catch it.
    if (!ids.empty()) {
        try {
            store.remove(ids.front());
        } catch (const DatabaseError&) {
        }
    }
    Console::out(QStringLiteral("Cache mis à jour après un effacement : ") +
                 verdict(!ids.empty() && ws.items(correction, correctionEnd).size() == ids.size() - 1));

    BillingStore billing(db.get());
    timed(QStringLiteral("Carte « À facturer » (tout l'historique)"), [&] {
        const auto items = ws.items(past, now);
        try {
            BillingTotals::compute(items, billing.statuses(items), past, now);
        } catch (const DatabaseError&) {
        }
    });
    // Application icons through the platform's application locator: the
    // identifiers of other systems find nothing here and are skipped.
    AppLocator& locator = Platform::shared().appLocator();
    timed(QStringLiteral("Icônes d'applis × 8"), [&] {
        for (const Source& s : sources) {
            const auto icon = locator.iconPath(QString::fromUtf8(s.bundleID));
            if (!icon)
                continue;
            QFile file(*icon);
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        }
    });
    return 0;
}

}  // namespace CommandLineTools
