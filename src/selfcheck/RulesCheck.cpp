#include "selfcheck/RulesCheck.h"

#include "automation/URLCommands.h"
#include "focus/FocusController.h"

#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/RegexCache.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "projects/BlockDrag.h"
#include "reports/CSVExport.h"
#include "reports/Report.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace CommandLineTools {

namespace {

Activity activity(double start, double end, std::optional<QString> bundleID, const QString& name,
                  std::optional<QString> title, std::optional<QString> domain,
                  Activity::Kind kind = Activity::Kind::app) {
    Activity a;
    a.start = start;
    a.end = end;
    a.bundleID = std::move(bundleID);
    a.appName = name;
    a.title = std::move(title);
    a.domain = std::move(domain);
    a.kind = kind;
    return a;
}

// The item at a 1-based position, none when the list is shorter.
const Classified* at(const std::vector<Classified>& items, std::size_t position) {
    return position >= 1 && position <= items.size() ? &items[position - 1] : nullptr;
}

const Classified* withID(const std::vector<Classified>& items, std::int64_t id) {
    for (const Classified& i : items)
        if (i.activity.id == id)
            return &i;
    return nullptr;
}

bool categoryNamed(const Classified* item, const QString& name) {
    return item && item->category && item->category->name == name;
}

bool hasProject(const Classified* item, std::int64_t id) { return item && item->project && item->project->id == id; }

std::int64_t insertOrZero(ActivityStore& store, const Activity& a) {
    try {
        return store.insert(a);
    } catch (const DatabaseError&) {
        return 0;
    }
}

void removeQuietly(ActivityStore& store, std::int64_t id) {
    try {
        store.remove(id);
    } catch (const DatabaseError&) {
    }
}

std::vector<std::int64_t> ids(const std::vector<Classified>& items) {
    std::vector<std::int64_t> out;
    for (const Classified& i : items)
        out.push_back(i.activity.id);
    return out;
}

}  // namespace

Project sampleProject(const QString& name, Project::RateKind kind, std::int64_t rate, Project::Rounding rounding) {
    Project p;
    p.name = name;
    p.color = QStringLiteral("lavender");
    p.billable = true;
    p.rateKind = kind;
    p.rateCents = rate;
    p.dayHours = 7;
    p.rounding = rounding;
    return p;
}

int testRules() {
    // The project store keeps the active project in the preferences: never the user's own.
    TemporarySettings settings;
    SelfCheck c;
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(SelfCheck::temporaryPath(QStringLiteral("rules"), QStringLiteral(".sqlite")));
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    ActivityStore store(*db);
    Catalog catalog(db.get());
    ProjectStore projects(db.get());

    projects.save(sampleProject(QStringLiteral("Refonte Karvel"), Project::RateKind::day, 55000, Project::Rounding::halfDay));
    const std::int64_t a = projects.projects().empty() ? 0 : projects.projects().front().id;
    Rule titleRule;
    titleRule.field = Rule::Field::title;
    titleRule.pattern = QStringLiteral("Karvel");
    titleRule.projectID = a;
    catalog.save(titleRule);
    Workspace ws(&store, catalog, projects);

    // "Now" is read once, so a run across midnight still reads the fixture's day.
    const double now = Clock::shared().now();
    const ProgramCalendar cal = Format::calendar();
    const double day = cal.startOfDay(now);
    const auto h = [&](double hours) { return day + hours * 3600; };
    const QString xcodeID = QStringLiteral("com.apple.dt.Xcode"), arcID = QStringLiteral("company.thebrowser.Browser");
    const QString code = Catalog::codeHostingDomain(), video = Catalog::videoDomain();
    const QString videoHost = QStringLiteral("www.") + video;

    insertOrZero(store, activity(h(9), h(10), xcodeID, QStringLiteral("Xcode"), QStringLiteral("Karvel — HomeView.txt"),
                                 std::nullopt));
    insertOrZero(store, activity(h(10), day + 36072, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"),
                                 std::nullopt, std::nullopt));
    insertOrZero(store, activity(day + 36072, h(11), xcodeID, QStringLiteral("Xcode"),
                                 QStringLiteral("Karvel — Router.txt"), std::nullopt));
    insertOrZero(store, activity(h(11), h(11.5), arcID, QStringLiteral("Arc"), QStringLiteral("PR"), code));
    const std::int64_t f5 =
        insertOrZero(store, activity(h(11.5), h(12), arcID, QStringLiteral("Arc"), QStringLiteral("Vidéo"), videoHost));
    insertOrZero(store, activity(h(12), h(13), std::nullopt, QStringLiteral("Inactif"), std::nullopt, std::nullopt,
                                 Activity::Kind::idle));
    insertOrZero(store, activity(h(13), h(13.2), arcID, QStringLiteral("Arc"), std::nullopt, std::nullopt));

    auto items = ws.day(now);
    c.check(QStringLiteral("Xcode → Code (règle d'appli, casse ignorée)"), categoryNamed(at(items, 1), QStringLiteral("Code")));
    c.check(QStringLiteral("Titre « Karvel » → projet Refonte"), hasProject(at(items, 1), a));
    c.check(code + QStringLiteral(" → Code (règle de site)"), categoryNamed(at(items, 4), QStringLiteral("Code")));
    c.check(videoHost + QStringLiteral(" → Divertissement (domaine parent)"),
            categoryNamed(at(items, 5), QStringLiteral("Divertissement")));
    c.check(QStringLiteral("Navigateur sans site → Navigation"), categoryNamed(at(items, 7), QStringLiteral("Navigation")));

    std::optional<std::int64_t> codeCategory;
    for (const Category& cat : catalog.categories())
        if (cat.name == QLatin1String("Code")) {
            codeCategory = cat.id;
            break;
        }
    catalog.assign({f5}, a, codeCategory, QStringLiteral("manual"));
    items = ws.day(now);
    {
        const Classified* i5 = at(items, 5);
        c.check(QStringLiteral("Correction manuelle prioritaire sur la règle"),
                i5 && i5->manual && categoryNamed(i5, QStringLiteral("Code")) && hasProject(i5, a));
    }

    projects.save(sampleProject(QStringLiteral("Lostec"), Project::RateKind::hour, 8000, Project::Rounding::none));
    std::int64_t b = 0;
    for (const Project& p : projects.projects())
        if (p.name == QLatin1String("Lostec")) {
            b = p.id;
            break;
        }
    items = ws.day(now);
    const Activity f1 = at(items, 1) ? at(items, 1)->activity : Activity{};
    const Activity f4 = at(items, 4) ? at(items, 4)->activity : Activity{};
    const Activity f5Stored = at(items, 5) ? at(items, 5)->activity : Activity{};
    catalog.applyActiveProject(b, std::nullopt, f1, projects.projects());
    catalog.applyActiveProject(b, std::nullopt, f4, projects.projects());
    items = ws.day(now);
    c.check(QStringLiteral("Projet en cours : Xcode passe de Refonte à Lostec"),
            hasProject(at(items, 1), b) && !at(items, 1)->manual);
    c.check(QStringLiteral("Projet en cours : la catégorie reste celle des règles (Code)"),
            categoryNamed(at(items, 4), QStringLiteral("Code")));

    catalog.applyActiveProject(b, std::nullopt, f5Stored, projects.projects());
    items = ws.day(now);
    c.check(QStringLiteral("Projet en cours : la correction manuelle de YouTube est gardée"), hasProject(at(items, 5), a));

    const std::int64_t f8 =
        insertOrZero(store, activity(h(14), h(14.2), arcID, QStringLiteral("Arc"), std::nullopt, video));
    std::optional<Activity> f8Stored;
    try {
        f8Stored = store.activitiesByID(f8);
    } catch (const DatabaseError&) {
    }
    catalog.applyActiveProject(b, std::nullopt, f8Stored.value_or(f1), projects.projects());
    items = ws.day(now);
    {
        // A distraction that could not be stored must not pass unseen.
        const Classified* i8 = f8 ? withID(items, f8) : nullptr;
        c.check(QStringLiteral("Projet en cours : une distraction n'est pas notée pour le client"), i8 && !i8->project);
    }

    catalog.applyActiveProject(std::nullopt, std::nullopt, f1, projects.projects());
    catalog.applyActiveProject(std::nullopt, std::nullopt, f4, projects.projects());
    items = ws.day(now);
    c.check(QStringLiteral("Sans projet en cours : retour au classement par les règles"), hasProject(at(items, 1), a));
    removeQuietly(store, f8);

    // Rules of a new project.
    const std::int64_t projectC = projects.save(
        sampleProject(QStringLiteral("Site vitrine Vardel"), Project::RateKind::day, 50000, Project::Rounding::none));
    Rule siteRule;
    siteRule.field = Rule::Field::domain;
    siteRule.pattern = QStringLiteral("vardel.fr");
    siteRule.projectID = projectC;
    catalog.save(siteRule);
    const QString subSite = QStringLiteral("admin.vardel.fr");
    const std::int64_t f9 = insertOrZero(store, activity(h(15), h(15.5), arcID, QStringLiteral("Arc"), std::nullopt, subSite));
    items = ws.day(now);
    c.check(QStringLiteral("Nouveau projet : sa règle de site classe le temps (") + subSite + QLatin1Char(')'),
            projectC >= 1 && hasProject(withID(items, f9), projectC));
    removeQuietly(store, f9);

    Rule folderRule;
    folderRule.field = Rule::Field::path;
    folderRule.pattern = QStringLiteral("/users/moi/clients/vardel/");
    folderRule.projectID = projectC;
    catalog.save(folderRule);
    Activity f10 = activity(h(16), h(16.5), QStringLiteral("com.apple.iWork.Pages"), QStringLiteral("Pages"),
                            QStringLiteral("Devis"), std::nullopt);
    f10.path = QStringLiteral("/Users/moi/Clients/Vardel/Devis.pages");
    const std::int64_t f10id = insertOrZero(store, f10);
    items = ws.day(now);
    c.check(QStringLiteral("Règle de dossier : un document du dossier client va dans son projet"),
            hasProject(withID(items, f10id), projectC));
    removeQuietly(store, f10id);

    // Drag payloads, then blocks and totals.
    items = ws.day(now);
    const auto blocks = Insights::blocks(items);
    const std::optional<BlockDrag::Parsed> work =
        blocks.empty() ? std::nullopt : BlockDrag::parse(BlockDrag::payload(blocks.front()));
    c.check(QStringLiteral("Glisser-déposer : le bloc transporte ses activités"),
            work && work->ids == blocks.front().activityIDs() && !work->idle);
    // Always printed: a fixture that lost its idle block fails here instead of dropping a line.
    const auto idleBlock = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) {
        return !b.items.empty() && b.items.front().activity.kind == Activity::Kind::idle;
    });
    const std::optional<BlockDrag::Parsed> away =
        idleBlock == blocks.end() ? std::nullopt : BlockDrag::parse(BlockDrag::payload(*idleBlock));
    c.check(QStringLiteral("Glisser-déposer : une absence est reconnue comme telle"), away && away->idle);
    c.check(QStringLiteral("Glisser-déposer : un texte étranger est ignoré"),
            !BlockDrag::parse(QStringLiteral("bonjour")));
    c.check(QStringLiteral("Blocs : le passage de 1 min par Mail est absorbé (%1 blocs)").arg(blocks.size()),
            !blocks.empty() && blocks.front().seconds() >= 7199);
    const Summary summary = Insights::summary(items, cal);
    c.check(QStringLiteral("Actif 3 h 12 sans l'inactivité (") + Format::duration(summary.active) + QLatin1Char(')'),
            std::abs(summary.active - 11520) <= 2);
    c.check(QStringLiteral("Facturable 2 h 28, 275 € (") + Format::duration(summary.billable) + QStringLiteral(", ") +
                Format::euros(summary.amountCents) + QLatin1Char(')'),
            std::abs(summary.billable - 8928) <= 2 && summary.amountCents == 27500);

    // A counted meeting.
    const Summary before = Insights::summary(ws.day(now), cal);
    ws.countEvent(day + 45000, day + 48600, QStringLiteral("Réunion Lostec"), b);
    items = ws.day(now);
    const Summary after = Insights::summary(items, cal);
    double lostec = 0;
    for (const ProjectTotal& t : after.byProject)
        if (t.project && t.project->id == b) {
            lostec = t.seconds;
            break;
        }
    c.check(QStringLiteral("Rendez-vous compté : 1 h pour Lostec (") + Format::duration(lostec) + QLatin1Char(')'),
            std::abs(lostec - 3600) <= 2);
    c.check(QStringLiteral("Rendez-vous compté : +48 min d'actif, pas de double comptage"),
            std::abs(after.active - before.active - 2880) <= 2);
    double idleLeft = 0;
    bool anyIdle = false;
    for (const Classified& i : items)
        if (i.activity.kind == Activity::Kind::idle) {
            anyIdle = true;
            idleLeft += Insights::seconds(i);
        }
    c.check(QStringLiteral("Rendez-vous compté : l'absence hors rendez-vous reste (12:00–12:30)"),
            anyIdle && std::abs(idleLeft - 1800) <= 2);

    // A refused write.
    QString fingerprint;
    try {
        fingerprint = store.fingerprint(day, day + 86400);
        db->execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment BEGIN "
                                   "SELECT RAISE(ABORT, 'disque plein'); END"));
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    const bool counted = ws.countEvent(day + 34200, day + 34560, QStringLiteral("Appel"), b);
    try {
        db->execute(QStringLiteral("DROP TRIGGER refuse"));
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    bool unchanged = false;
    try {
        unchanged = store.fingerprint(day, day + 86400) == fingerprint;
    } catch (const DatabaseError&) {
    }
    c.check(QStringLiteral("Rendez-vous impossible à écrire : échec signalé, rien de changé"),
            !counted && ws.writeError() && !ws.writeError()->isEmpty() && unchanged);
    ws.setWriteError(std::nullopt);

    // Search.
    const double to = day + 86400;
    const auto karvel = ws.search(QStringLiteral("karvel"), day, to);
    c.check(QStringLiteral("Recherche : « karvel » retrouve les 2 fenêtres Xcode (%1)").arg(karvel.size()),
            karvel.size() == 2);
    c.check(QStringLiteral("Recherche : rien sur un mot absent"),
            ws.search(QStringLiteral("zzz-introuvable"), day, to).empty());
    const QString safariID = QStringLiteral("com.apple.Safari");
    const std::int64_t s1 = insertOrZero(store, activity(day + 61200, day + 17.1 * 3600, safariID,
                                                         QStringLiteral("Safari"), QStringLiteral("Remise 100% offerte"),
                                                         std::nullopt));
    const std::int64_t s2 = insertOrZero(
        store, activity(day + 17.1 * 3600, day + 61920, safariID, QStringLiteral("Safari"),
                        QStringLiteral("Facture 1000 € et fichier_v2\\brouillon"), std::nullopt));
    c.check(QStringLiteral("Recherche : « 100% » trouve le pourcentage, pas « 1000 »"),
            ids(ws.search(QStringLiteral("100%"), day, to)) == std::vector<std::int64_t>{s1});
    c.check(QStringLiteral("Recherche : « _v2\\ » cherché tel quel"),
            ids(ws.search(QStringLiteral("_v2\\"), day, to)) == std::vector<std::int64_t>{s2} &&
                ws.search(QStringLiteral("e_v"), day, to).empty());
    removeQuietly(store, s1);
    removeQuietly(store, s2);

    // Links.
    const std::optional<Project> partial = URLCommands::find(QStringLiteral("vitrine"), projects);
    c.check(QStringLiteral("Lien orvalie:// : projet retrouvé par nom partiel"), partial && partial->id == projectC);
    {
        FocusController focus;
        const URLCommands::OpenPage noPage = [](const QString&) {};
        const bool working = URLCommands::handle(QUrl(QStringLiteral("orvalie://travailler?projet=Lostec&note=Audit")),
                                                 projects, focus, nullptr, noPage);
        const std::optional<Project> activeNow = projects.activeProject();
        c.check(QStringLiteral("Lien orvalie://travailler : projet en cours et note"),
                working && activeNow && activeNow->id == b && projects.activeNote() == QStringLiteral("Audit"));
        URLCommands::handle(QUrl(QStringLiteral("orvalie://arreter")), projects, focus, nullptr, noPage);
        c.check(QStringLiteral("Lien orvalie://arreter : retour au classement automatique"), !projects.activeProject());
        c.check(QStringLiteral("Lien inconnu refusé"),
                !URLCommands::handle(QUrl(QStringLiteral("orvalie://effacer-tout")), projects, focus, nullptr, noPage));
    }

    // Notes.
    const QString noteText = QStringLiteral("Intégration de l'accueil");
    items = ws.day(now);
    const std::optional<Classified> noted = items.empty() ? std::nullopt : std::optional<Classified>(items.front());
    const std::int64_t notedID = noted ? noted->activity.id : 0;
    catalog.setNote({notedID}, noteText);
    items = ws.day(now);
    {
        const Classified* first = at(items, 1);
        const bool sameProject = first && noted &&
                                 ((!first->project && !noted->project) ||
                                  (first->project && noted->project && first->project->id == noted->project->id));
        c.check(QStringLiteral("Note : enregistrée sans changer le classement"),
                first && first->note == noteText && sameProject);
    }
    catalog.assign({notedID}, b, std::nullopt, QStringLiteral("manual"));
    catalog.clearAssignments({notedID});
    items = ws.day(now);
    c.check(QStringLiteral("Note : gardée après « revenir au classement automatique »"),
            at(items, 1) && at(items, 1)->note == noteText);

    {
        // Today as the calendar cuts it now, read afresh.
        const ProgramCalendar today = Format::calendar();
        const double start = today.startOfDay(Clock::shared().now());
        const Report report = Report::build(ws.day(now), start, today.addDays(start, 1), std::nullopt, projects.clients());
        const bool inLines = std::any_of(report.lines.begin(), report.lines.end(),
                                         [&](const ReportLine& l) { return l.notes.contains(noteText); });
        c.check(QStringLiteral("Note : dans le rapport et le CSV"),
                inLines && CSVExport::summary(report).contains(noteText));
    }

    c.addFailures(testAdvancedRules());
    return c.exitStatus();
}

std::int64_t testAdvancedRules() {
    using F = Rule::Field;
    using Op = Rule::Operator;
    SelfCheck c(QStringLiteral("Règles avancées — "));
    const ProgramCalendar cal = Format::calendar();
    const double T = cal.date(2026, 10, 20);
    const QString D = Catalog::codeHostingDomain();

    const auto sample = [&](double start = -1) {
        Activity a;
        a.id = 1;
        a.start = start < 0 ? T + 36000 : start;
        a.end = a.start + 600;
        a.bundleID = QStringLiteral("com.apple.dt.xcode");
        a.appName = QStringLiteral("Xcode");
        return a;
    };
    const auto titled = [&](const QString& title) {
        Activity a = sample();
        a.title = title;
        return a;
    };
    const auto arc = [&](const QString& title) {
        Activity a = sample();
        a.appName = QStringLiteral("Arc");
        a.bundleID = QStringLiteral("company.thebrowser.browser");
        a.domain = D;
        a.title = title;
        return a;
    };
    const Activity A1 = titled(QStringLiteral("Réunion Karvel — Devis 42"));
    const Activity A2 = sample();
    const Activity A3 = titled(QStringLiteral("Devis à faire"));
    const Activity A4 = arc(QStringLiteral("PR #12 · karvel/site"));
    const Activity A5 = arc(QStringLiteral("PR #13 · vardel/app"));
    const Activity A6 = sample(T + 36000);
    const Activity A7 = sample(T + 50400);
    const Activity A8 = sample(cal.addDays(T, 1) + 36000);
    const Activity A9 = sample(T + 36000);
    const Activity A10 = sample(T + 54000);
    Activity A11 = sample(), A12 = sample(), A13 = sample(), A14 = sample();
    A11.domain = QStringLiteral("api.") + D;
    A12.domain = QStringLiteral("not") + D;
    A13.title = QStringLiteral("Devis");
    A13.path = QStringLiteral("/Users/moi/Clients/Devis.pages");
    A14.url = QStringLiteral("https://") + D + QStringLiteral("/karvel/site/pull/12");

    const auto make = [](F field, const QString& pattern, std::optional<Op> op) {
        Rule r;
        r.field = field;
        r.pattern = pattern;
        r.op = op;
        return r;
    };
    const auto matches = [](const Rule& r, const Activity& a) { return r.normalized().specificity(a).has_value(); };

    const Rule R1 = make(F::title, QStringLiteral("REUNION karvel"), Op::contains);
    const Rule R2a = make(F::title, QStringLiteral("reunion karvel — devis 42"), Op::is);
    const Rule R2b = make(F::title, QStringLiteral("reunion karvel"), Op::is);
    const Rule R3a = make(F::title, QStringLiteral("réunion"), Op::startsWith);
    const Rule R3b = make(F::title, QStringLiteral("devis 42"), Op::endsWith);
    const Rule R3c = make(F::title, QStringLiteral("devis"), Op::startsWith);
    const Rule R4 = make(F::app, QStringLiteral("xcode"), Op::is);
    const Rule R5 = make(F::title, QStringLiteral("devis\\s+\\d+$"), Op::regex);
    const Rule R7 = make(F::title, QStringLiteral("(["), Op::regex);
    Rule R8 = make(F::domain, D, Op::endsWith);
    R8.conditions = {{F::title, Op::contains, QStringLiteral("karvel")}};
    Rule R9 = make(F::title, QStringLiteral("x"), std::nullopt);
    R9.conditions = {{F::url, Op::contains, QStringLiteral("  ")}};
    Rule R10 = make(F::app, QStringLiteral("com.apple.dt.xcode"), std::nullopt);
    R10.projectID = 7;
    R10.startMinute = 540;
    R10.endMinute = 720;
    R10.weekdays = {3};
    const Rule R15 = make(F::domain, D, std::nullopt);
    const Rule R16 = make(F::path, QStringLiteral("/users/moi/clients/"), std::nullopt);
    const Rule R17 = make(F::url, D + QStringLiteral("/karvel"), Op::contains);
    Rule R18 = make(F::title, QStringLiteral("Karvel"), Op::startsWith);
    QString mixedCase = D;
    mixedCase[0] = mixedCase[0].toUpper();
    mixedCase[3] = mixedCase[3].toUpper();
    R18.conditions = {{F::domain, Op::is, mixedCase}};
    R18.startMinute = 540;
    R18.endMinute = 720;
    R18.weekdays = {3, 5};

    c.check(QStringLiteral("« contient » ignore casse et accents"), matches(R1, A1));
    c.check(QStringLiteral("« est » exige le titre entier"), matches(R2a, A1) && !matches(R2b, A1));
    c.check(QStringLiteral("« commence par » / « finit par »"),
            matches(R3a, A1) && matches(R3b, A1) && !matches(R3c, A1));
    c.check(QStringLiteral("une appli se reconnaît aussi par son nom"), matches(R4, A2));
    c.check(QStringLiteral("regex valide : « devis\\s+\\d+$ »"), matches(R5, A1) && !matches(R5, A3));
    c.check(QStringLiteral("regex gardée telle quelle (pas mise en minuscules)"),
            R5.normalized().pattern == QStringLiteral("devis\\s+\\d+$"));
    c.check(QStringLiteral("regex invalide : erreur lisible et règle ignorée"),
            !RegexCache::compile(QStringLiteral("([")).isValid() && R7.regexProblem().has_value() && !matches(R7, A1));
    c.check(QStringLiteral("ET : site ET titre"), matches(R8, A4) && !matches(R8, A5));
    c.check(QStringLiteral("ET : une condition vide est retirée à l'enregistrement"), R9.normalized().conditions.empty());
    c.check(QStringLiteral("horaire : mardi 10 h correspond"), matches(R10, A6));
    c.check(QStringLiteral("horaire : mardi 14 h ne correspond pas"), !matches(R10, A7));
    c.check(QStringLiteral("jour : mercredi 10 h ne correspond pas"), !matches(R10, A8));
    c.check(QStringLiteral("horaire de nuit : 22 h–2 h inclut 1 h"),
            Rule::isWithin(T + 3600, 1320, 120) && !Rule::isWithin(T + 43200, 1320, 120));

    {
        Catalog priority(nullptr);
        priority.setCategories({});
        Rule plain = make(F::app, QStringLiteral("com.apple.dt.xcode"), std::nullopt);
        plain.id = 1;
        plain.projectID = 1;
        Rule timed = plain;
        timed.id = 2;
        timed.projectID = 2;
        timed.startMinute = 540;
        timed.endMinute = 720;
        timed.weekdays = {3};
        priority.setRules({plain, timed});
        std::vector<Project> list;
        for (const auto& [id, name] : {std::pair{1, "Vardel"}, std::pair{2, "Karvel"}}) {
            Project p;
            p.id = id;
            p.name = QString::fromUtf8(name);
            p.rateKind = Project::RateKind::day;
            list.push_back(p);
        }
        const auto projectOf = [&](const Activity& a) {
            const auto items = priority.classify({a}, list);
            return !items.empty() && items.front().project ? items.front().project->name : QStringLiteral("—");
        };
        const QString morning = projectOf(A9), afternoon = projectOf(A10);
        c.check(QStringLiteral("priorité : mardi matin → Karvel, l'après-midi → Vardel (") + morning +
                    QStringLiteral(" / ") + afternoon + QLatin1Char(')'),
                morning == QLatin1String("Karvel") && afternoon == QLatin1String("Vardel"));
    }

    c.check(QStringLiteral("compatibilité : site sans opérateur = site et sous-domaines"),
            matches(R15, A11) && !matches(R15, A12));
    c.check(QStringLiteral("compatibilité : dossier sans opérateur"), matches(R16, A13));
    c.check(QStringLiteral("adresse complète"), matches(R17, A14));

    QString path;
    std::unique_ptr<Database> db;
    try {
        path = SelfCheck::temporaryPath(QStringLiteral("advrules"), QStringLiteral(".sqlite"));
        db = std::make_unique<Database>(path);
    } catch (const DatabaseError&) {
        c.check(QStringLiteral("base temporaire"), false);
    }
    if (db) {
        {
            Catalog catalog(db.get());
            const std::size_t n = catalog.rules().size();
            catalog.save(R18);
            const auto& rules = catalog.rules();
            bool saved = rules.size() == n + 1;
            if (saved) {
                const Rule& last = rules.back();
                const std::vector<Rule::Condition> expected = {{F::domain, Op::is, D}};
                saved = last.op == Op::startsWith && last.pattern == QLatin1String("karvel") &&
                        last.conditions == expected && last.startMinute == 540 && last.endMinute == 720 &&
                        last.weekdays == std::set<int>{3, 5};
            }
            c.check(QStringLiteral("enregistrement : opérateur, conditions, horaires et jours relus"), saved);
            bool simple = !rules.empty();
            for (std::size_t i = 0; i + 1 < rules.size(); ++i)
                simple = simple && !rules[i].op && rules[i].conditions.empty() && !rules[i].startMinute &&
                         rules[i].weekdays.empty();
            c.check(QStringLiteral("enregistrement : les règles par défaut restent simples"), simple);
        }
        db.reset();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    }
    return c.failures();
}

}  // namespace CommandLineTools
