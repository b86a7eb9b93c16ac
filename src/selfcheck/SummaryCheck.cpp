#include "selfcheck/SummaryCheck.h"

#include "classification/AIClassifier.h"
#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "platform/Clock.h"
#include "platform/LanguageModel.h"
#include "platform/Settings.h"
#include "reports/Report.h"
#include "selfcheck/DemoData.h"
#include "selfcheck/SelfCheck.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

Project checkProject(std::int64_t id, std::optional<std::int64_t> client, const QString& name) {
    Project p;
    p.id = id;
    p.clientID = client;
    p.name = name;
    p.color = QStringLiteral("lavender");
    p.billable = true;
    p.rateKind = Project::RateKind::day;
    p.rateCents = 0;
    p.dayHours = 7;
    return p;
}

}

int CommandLineTools::testSummary() {
    // The user's choice of local model server is kept; the rest of the
    // preferences (the project store reads the active project) is never the user's.
    const QStringList modelKeys{QStringLiteral("localModelServer"), QStringLiteral("localModelName")};
    QVariantMap chosen;
    for (const QString& key : modelKeys)
        if (Settings::standard().contains(key))
            chosen.insert(key, Settings::standard().value(key));
    TemporarySettings preferences;
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        preferences.settings().setValue(it.key(), it.value());
    SelfCheck check;

    check.check(QStringLiteral("Nettoyage : guillemets, point final, majuscule"),
                DaySummarizer::clean(QStringLiteral("« intégration de la page d'accueil. »\nautre ligne")) ==
                    QStringLiteral("Intégration de la page d'accueil"));

    const QString site = PreviewRenderer::codeHostingDomain();
    check.check(QStringLiteral("Résumé sans IA : les trois éléments principaux"),
                DaySummarizer::plainSummary({QStringLiteral("HomeView.txt"), QStringLiteral("Pull request #42"), site,
                                             QStringLiteral("Mail")}) ==
                    QStringLiteral("HomeView.txt, Pull request #42, ") + site);

    Catalog catalog(nullptr);
    catalog.setCategories(PreviewRenderer::demoCategories());
    catalog.setRules(PreviewRenderer::demoRules());
    ProjectStore projects(nullptr);
    projects.setClients({Client{1, QStringLiteral("Atelier Karvel"), QStringLiteral("vospel")}});
    projects.setProjects({checkProject(1, 1, QStringLiteral("Refonte du site")),
                          checkProject(3, std::nullopt, QStringLiteral("Maquettes appli"))});

    const ProgramCalendar calendar = Format::calendar();
    const double today = calendar.startOfDay(Clock::shared().now());
    std::vector<Activity> day;
    for (const Activity& a : PreviewRenderer::sampleHistory())
        if (calendar.isSameDay(a.start, today))
            day.push_back(a);
    const std::vector<Classified> items = catalog.classify(day, projects.projects());
    const auto groups = DaySummarizer::material(items);

    // Beyond the missing video title, no grouped activity may be idle time or a distraction.
    QSet<std::int64_t> excluded;
    for (const Classified& item : items)
        if (item.activity.kind == Activity::Kind::idle || (item.category && item.category->isDistraction))
            excluded.insert(item.activity.id);
    bool hasProject1 = false, clean = true;
    for (const auto& g : groups) {
        hasProject1 = hasProject1 || (g.project && g.project->id == 1);
        for (const QString& line : g.lines)
            clean = clean && !line.contains(QStringLiteral("YouTube"));
        for (std::int64_t id : g.activityIDs)
            clean = clean && !excluded.contains(id);
    }
    check.check(QStringLiteral("Regroupement par projet, distractions et inactivité exclues (%1 groupes)")
                    .arg(groups.size()),
                hasProject1 && clean);

    DaySummarizer summarizer;
    Availability model;

    // The rest waits for the local model server to be looked for, then for the
    // summaries: it runs from the event loop and ends it.
    bool started = false;
    const auto start = [&] {
        if (started)
            return;
        started = true;
        model = AIClassifier::availability();
        SelfCheck::line(QStringLiteral("IA locale : ") + Format::plainSpaces(model.reason));
        summarizer.summarize(items, [&](std::vector<ProjectSummary> summaries) {
            bool nonEmpty = true;
            for (const ProjectSummary& s : summaries) {
                SelfCheck::line(QStringLiteral("   • ") + s.projectName + QStringLiteral(" (") + Format::duration(s.seconds) +
                             QStringLiteral(") [") + (s.byAI ? QStringLiteral("IA") : QStringLiteral("sans IA")) +
                             QStringLiteral("] : ") + s.text);
                nonEmpty = nonEmpty && !s.text.isEmpty();
            }
            check.check(QStringLiteral("Un résumé par projet"), summaries.size() == groups.size() && nonEmpty);
            if (model.available)
                check.check(QStringLiteral("Rédigé par l'IA locale sur cet ordinateur"),
                            std::any_of(summaries.begin(), summaries.end(), [](const auto& s) { return s.byAI; }));

            const Report report = Report::build(items, today, today + 86400, std::nullopt, projects.clients());
            const auto missing = std::count_if(report.lines.begin(), report.lines.end(),
                                               [](const ReportLine& l) { return l.notes.isEmpty(); });
            summarizer.describeMissing(report.lines, report.items, catalog, [&check, missing](int described) {
                check.check(QStringLiteral("Rapport : lignes sans note décrites (%1 sur %2)").arg(described).arg(missing),
                            described >= 1 && described <= missing);
                QCoreApplication::exit(check.exitStatus());
            });
        });
    };
    const auto looked =
        QObject::connect(&LanguageModel::shared(), &LanguageModel::changed, QCoreApplication::instance(), start);
    LanguageModel::shared().refresh();
    // A look is bounded by its own time-outs; this only keeps the check from waiting on a fault.
    QTimer::singleShot(20000, QCoreApplication::instance(), start);
    const int status = QCoreApplication::exec();
    QObject::disconnect(looked);
    return status;
}
