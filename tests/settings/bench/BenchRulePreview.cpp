// The rule editor's preview at each keystroke: 30 days of a freelancer's history
// (read once, as the editor does at opening), then a regular-expression rule with
// three conditions matched against every item, as each keystroke does.
//
//   bench_rule_preview [--per-day 220] [--runs 50]
//
// Figures only: nothing here is an assertion. The database is a temporary file.
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "settings/RuleEditing.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct Source {
    const char* id;
    const char* name;
    const char* title;
};

const Source sources[] = {
    {"com.microsoft.vscode", "Code", "%1 — src/view%2.cpp"},
    {"org.gnome.Terminal", "Terminal", "make -j4 — %1"},
    {"firefox-esr", "Firefox", "Devis %1 %2 - Google Docs"},
    {"firefox-esr", "Firefox", "Pull request #%2 · %1"},
    {"org.mozilla.Thunderbird", "Thunderbird", "Re: facture %2 — %1"},
    {"com.tinyspeck.slackmacgap", "Slack", "%1 | #général"},
    {"org.kde.krita", "Krita", "maquette-%1-%2.kra"},
    {"libreoffice-calc", "LibreOffice Calc", "temps %1.ods"},
};
const char* const clients[] = {"Karvel", "Brioche", "Lumen", "Ostra", "Pavot", "Quartz", "Sable"};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int perDay = 220;
    int runs = 50;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--per-day"))
            perDay = args[i + 1].toInt();
        if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    TemporarySettings settings;
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("bench.sqlite")));
    const ProgramCalendar cal = Format::calendar();
    const double now = cal.date(2026, 3, 31, 18, 0);
    FakeClock clock(now);
    Clock::setShared(&clock);

    ActivityStore store(db);
    QRandomGenerator random(7);
    db.transaction([&] {
        for (int day = 30; day >= 0; --day) {
            double t = cal.atTime(cal.addDays(now, -day), 8, 30);
            for (int i = 0; i < perDay; ++i) {
                const Source& s = sources[random.bounded(int(std::size(sources)))];
                Activity a;
                a.start = t;
                a.end = t + 30 + random.bounded(150);
                a.bundleID = QString::fromLatin1(s.id);
                a.appName = QString::fromLatin1(s.name);
                a.title = QString::fromUtf8(s.title)
                              .replace(QStringLiteral("%1"),
                                       QString::fromLatin1(clients[random.bounded(int(std::size(clients)))]))
                              .replace(QStringLiteral("%2"), QString::number(random.bounded(1000)));
                a.kind = random.bounded(20) == 0 ? Activity::Kind::idle : Activity::Kind::app;
                store.insert(a);
                t = a.end;
            }
        }
    });
    store.refresh();
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&store, catalog, projects);

    QElapsedTimer timer;
    timer.start();
    const auto [from, to] = RulePreview::span(clock.now());
    const std::vector<Classified> items = workspace.items(from, to);
    const double readMs = timer.nsecsElapsed() / 1e6;

    Rule rule;
    rule.field = Rule::Field::title;
    rule.op = Rule::Operator::regex;
    rule.categoryID = catalog.categories().front().id;
    rule.conditions = {{Rule::Field::app, Rule::Operator::contains, QStringLiteral("firefox")},
                       {Rule::Field::title, Rule::Operator::startsWith, QStringLiteral("devis")},
                       {Rule::Field::title, Rule::Operator::regex, QStringLiteral("\\b(karvel|lumen|sable)\\b")}};
    const QString typed = QStringLiteral("^devis\\s+\\w+\\s+\\d{2,3}");
    std::vector<double> perKey;
    RulePreview::Outcome last;
    for (int r = 0; r < runs; ++r) {
        // One keystroke: the pattern grows by a character.
        rule.pattern = typed.left(4 + r % (typed.size() - 3));
        timer.restart();
        last = RulePreview::evaluate(rule, items);
        perKey.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("Éléments des 30 jours : %zu (lus une fois en %.1f ms)\n", items.size(), readMs);
    std::printf("Aperçu par frappe (médiane de %d) : %.2f ms, pire %.2f ms\n", runs, median(perKey),
                *std::max_element(perKey.begin(), perKey.end()));
    std::printf("Dernier aperçu : %s\n", qUtf8Printable(last.text));
    Clock::setShared(nullptr);
    return 0;
}
