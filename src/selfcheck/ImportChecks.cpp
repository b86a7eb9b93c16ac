#include "selfcheck/ImportChecks.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/ImportParse.h"
#include "import/Importer.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include <QDateTime>

namespace CommandLineTools {
namespace {

double local(int day, int hour, int minute = 0) {
    return double(QDateTime(QDate(2026, 10, day), QTime(hour, minute)).toSecsSinceEpoch());
}

const QString togglSample = QStringLiteral(
    "\uFEFFUser,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,Duration,Tags,"
    "Amount (EUR)\r\n"
    "Jeanne,jeanne@example.org,Atelier Karvel,Refonte,,Maquette accueil,Yes,2026-10-05,09:00:00,2026-10-05,10:30:00,"
    "01:30:00,,\r\n"
    "Jeanne,jeanne@example.org,,Prospection,,\"Appels, relances\",No,2026-10-05,14:00:00,2026-10-05,14:45:00,"
    "00:45:00,,\r\n"
    "Jeanne,jeanne@example.org,Atelier Karvel,Refonte,,Revue,Yes,2026-10-05,16:00:00,2026-10-05,17:15:00,01:15:00,,"
    "\r\n");

const QString timingSample = QStringLiteral(
    "\"Start Date\",\"End Date\",\"Duration\",\"Project\",\"Title\",\"Notes\",\"Billing Status\"\n"
    "\"2026-10-06 09:00\",\"2026-10-06 11:15\",\"2:15:00\",\"Studio Brume ▸ Maquettes appli\",\"Écrans v2\","
    "\"Revue client\",\"Billed\"\n"
    "\"2026-10-06 13:00\",\"\",\"1:00:00\",\"Studio Brume ▸ Maquettes appli\",\"Corrections\",\"\",\"\"\n"
    "\"pas une date\",\"2026-10-06 15:00\",\"1:00:00\",\"X\",\"Y\",\"\",\"\"");

const QString rizeSample = QStringLiteral(
    "Start Time,End Time,Duration,Title,Project,Client,Tags\n"
    "2026-10-07T08:30:00,2026-10-07T09:00:00,30m,Focus session,refonte,atelier karvel,deep\n"
    "2026-10-07T10:00:00,,1h 15m,Atelier,Refonte,Atelier Karvel,");

const QString frenchSample = QStringLiteral(
    "Date;Heure de début;Heure de fin;Durée;Client;Projet;Description\n"
    "08/10/2026;09:00;10:30;;Atelier Karvel;Refonte;\"Intégration; responsive\"\n"
    "08/10/2026;14:00;;1,5;Atelier Karvel;Refonte;Recette\n"
    "08/10/2026;23:30;00:30;;Atelier Karvel;Refonte;Mise en ligne de nuit");

template <class T>
const T* named(const std::vector<T>& list, const QString& name) {
    for (const T& item : list)
        if (item.name == name)
            return &item;
    return nullptr;
}

}  // namespace

int testImport() {
    SelfCheck c;
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(SelfCheck::temporaryPath(QStringLiteral("import"), QStringLiteral(".sqlite")));
    } catch (const DatabaseError&) {
        return SelfCheck::setupFailure(QStringLiteral("base"));
    }
    ActivityStore store(*db);
    store.refresh();
    Catalog catalog(db.get());
    ProjectStore projects(db.get());
    Workspace workspace(&store, catalog, projects);

    try {
        Activity tracked;
        tracked.start = local(5, 9, 30);
        tracked.end = local(5, 9, 40);
        tracked.bundleID = QStringLiteral("com.apple.dt.Xcode");
        tracked.appName = QStringLiteral("Xcode");
        store.insert(tracked);
    } catch (const DatabaseError&) {
    }

    // Toggl Track
    const auto toggl = ImportReader::preview(togglSample);
    if (!toggl)
        return SelfCheck::setupFailure(QStringLiteral("lecture Toggl"));
    const auto& te = toggl->entries;
    c.check(QStringLiteral("Toggl : format reconnu"), toggl->source == ImportSource::toggl);
    c.check(QStringLiteral("Toggl : 3 lignes lues (%1)").arg(te.size()), te.size() == 3);
    c.check(QStringLiteral("Toggl : 9:00–10:30, 1 h 30"),
            !te.empty() && te[0].start == local(5, 9) && te[0].end - te[0].start == 5400);
    c.check(QStringLiteral("Toggl : virgule entre guillemets gardée"),
            te.size() >= 2 && te[1].note == QStringLiteral("Appels, relances"));
    c.check(QStringLiteral("Toggl : non facturable lu"), te.size() >= 2 && te[1].billable == false);
    const auto togglResult = Importer::run(*toggl, QStringLiteral("toggl.csv"), true, workspace);
    c.check(QStringLiteral("Toggl : 2 importées, 1 ignorée car déjà suivie"),
            togglResult && togglResult->imported == 2 && togglResult->skippedOverlaps == 1);
    const Client* karvel = named(projects.clients(), QStringLiteral("Atelier Karvel"));
    const Project* refonte = named(projects.projects(), QStringLiteral("Refonte"));
    c.check(QStringLiteral("Toggl : client et projet créés et liés"),
            karvel && refonte && refonte->clientID && *refonte->clientID == karvel->id);
    const Project* prospection = named(projects.projects(), QStringLiteral("Prospection"));
    c.check(QStringLiteral("Toggl : projet non facturable créé tel quel"), prospection && !prospection->billable);
    {
        bool filed = false;
        for (const Classified& item : workspace.items(local(5, 0), local(6, 0)))
            if (item.activity.start == local(5, 16)) {
                filed = refonte && item.project && item.project->id == refonte->id &&
                        item.note == QStringLiteral("Revue") && item.activity.kind == Activity::Kind::manual &&
                        item.activity.appName == QStringLiteral("Importé de Toggl Track");
                break;
            }
        c.check(QStringLiteral("Toggl : entrée rangée dans Refonte avec sa note"), filed);
    }

    // Timing
    const auto timing = ImportReader::preview(timingSample);
    const std::vector<ImportEntry> none;
    const auto& ti = timing ? timing->entries : none;
    c.check(QStringLiteral("Timing : format reconnu"), timing && timing->source == ImportSource::timing);
    const QString firstWarning = timing && !timing->warnings.isEmpty() ? timing->warnings.front() : QStringLiteral("-");
    c.check(QStringLiteral("Timing : 2 lues, 1 ignorée avec raison (%1)").arg(firstWarning),
            ti.size() == 2 && timing->warnings.size() == 1);
    c.check(QStringLiteral("Timing : fin calculée depuis la durée"), ti.size() >= 2 && ti[1].end == local(6, 14));
    c.check(QStringLiteral("Timing : chemin découpé en client et projet"),
            !ti.empty() && ti[0].client == QStringLiteral("Studio Brume") &&
                ti[0].project == QStringLiteral("Maquettes appli"));
    c.check(QStringLiteral("Timing : titre et notes réunis"),
            !ti.empty() && ti[0].note == QStringLiteral("Écrans v2 — Revue client"));
    const auto timingResult =
        timing ? Importer::run(*timing, QStringLiteral("timing.csv"), true, workspace) : std::nullopt;
    c.check(QStringLiteral("Timing : 2 importées"), timingResult && timingResult->imported == 2);

    // Rize
    const auto rize = ImportReader::preview(rizeSample);
    c.check(QStringLiteral("Rize : format reconnu"), rize && rize->source == ImportSource::rize);
    std::vector<double> lengths;
    for (const ImportEntry& e : rize ? rize->entries : none)
        lengths.push_back(e.end - e.start);
    c.check(QStringLiteral("Rize : 30 min et 1 h 15"), lengths == std::vector<double>{1800, 4500});
    const auto before = projects.projects().size();
    if (rize)
        Importer::run(*rize, QStringLiteral("rize.csv"), true, workspace);
    c.check(QStringLiteral("Rize : client et projet existants réutilisés (casse ignorée)"),
            projects.projects().size() == before);

    // A French spreadsheet
    auto french = ImportReader::preview(frenchSample);
    if (french && french->asksDateOrder()) {
        // 08/10 reads either way: the answer a user gives in the sheet, day first.
        french->mapping.dateOrder = DateOrder::dayFirst;
        ImportReader::interpret(*french);
    }
    const auto& fe = french ? french->entries : none;
    c.check(QStringLiteral("CSV français : format générique"), french && french->source == ImportSource::generic);
    c.check(QStringLiteral("CSV français : 3 lignes, 9:00–10:30"), fe.size() == 3 && fe[0].end == local(8, 10, 30));
    c.check(QStringLiteral("CSV français : 1,5 h = 14:00–15:30"), fe.size() >= 2 && fe[1].end == local(8, 15, 30));
    c.check(QStringLiteral("CSV français : fin après minuit le lendemain"), !fe.empty() && fe.back().end == local(9, 0, 30));
    c.check(QStringLiteral("CSV français : point-virgule entre guillemets gardé"),
            !fe.empty() && fe[0].note == QStringLiteral("Intégration; responsive"));
    const auto frenchResult =
        french ? Importer::run(*french, QStringLiteral("export.csv"), false, workspace) : std::nullopt;
    c.check(QStringLiteral("CSV français : 3 importées"), frenchResult && frenchResult->imported == 3);

    bool durations = true;
    for (const char* text : {"01:30:00", "1:30", "1h30", "90m", "1,5"})
        durations = durations && ImportParse::duration(QString::fromUtf8(text)) == 5400.0;
    durations = durations && ImportParse::duration(QStringLiteral("45 min")) == 2700.0;
    c.check(QStringLiteral("Durées : 01:30:00, 1:30, 1h30, 90m, 1,5, 45 min"), durations);
    c.check(QStringLiteral("4 lots enregistrés"), Importer::batches(db.get()).size() == 4);

    if (!togglResult)
        return c.exitStatus();
    bool undone = true;
    try {
        Importer::undo(togglResult->batch, workspace);
    } catch (const DatabaseError&) {
        undone = false;
    }
    c.check(QStringLiteral("Annulation : effectuée sans erreur"), undone);
    bool gone = true;
    try {
        for (const Activity& a : store.activities(local(5, 0), local(6, 0)))
            gone = gone && a.kind != Activity::Kind::manual;
    } catch (const DatabaseError&) {
        gone = false;  // an unread day proves nothing
    }
    c.check(QStringLiteral("Annulation : les entrées Toggl ont disparu"), gone);
    c.check(QStringLiteral("Annulation : projets conservés, autres imports intacts"),
            named(projects.projects(), QStringLiteral("Prospection")) && Importer::batches(db.get()).size() == 3 &&
                !workspace.items(local(6, 0), local(7, 0)).empty());
    return c.exitStatus();
}

}
