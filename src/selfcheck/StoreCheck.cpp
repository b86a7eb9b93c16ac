#include "selfcheck/StoreCheck.h"

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <cmath>
#include <memory>

namespace CommandLineTools {

namespace {

Activity activity(double start, double end, const QString& app, Activity::Kind kind,
                  std::optional<QString> bundleID = std::nullopt) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = app;
    a.kind = kind;
    a.bundleID = std::move(bundleID);
    return a;
}

QString verdict(bool ok) { return ok ? QStringLiteral("OK") : QStringLiteral("ÉCHEC"); }

}

int testStore() {
    // The project store reads and writes the active project: keep the user's own preferences out of reach.
    TemporarySettings settings;
    const ProgramCalendar calendar = Format::calendar();

    double active = 0;
    std::size_t count = 0;
    std::unique_ptr<Database> activityDB;
    std::unique_ptr<Database> projectDB;
    QString path;
    try {
        path = SelfCheck::temporaryPath(QStringLiteral("test"), QStringLiteral(".sqlite"));
        activityDB = std::make_unique<Database>(path);
        ActivityStore store(*activityDB);
        store.refresh();

        const double d = calendar.startOfDay(Clock::shared().now());
        const std::int64_t first =
            store.insert(activity(d + 32400, d + 32400, QStringLiteral("Xcode"), Activity::Kind::app, QStringLiteral("x")));
        store.updateEnd(first, d + 37800);
        store.insert(activity(d + 37800, d + 39600, QStringLiteral("Inactif"), Activity::Kind::idle));
        store.insert(activity(d + 39600, d + 42300, QStringLiteral("Mail"), Activity::Kind::app));
        store.insert(activity(d - 3600, d + 1800, QStringLiteral("Notes"), Activity::Kind::app));

        active = store.activeSeconds(d, d + 86400);
        count = store.activities(d, d + 86400).size();
        projectDB = std::make_unique<Database>(path);
    } catch (const DatabaseError& error) {
        return SelfCheck::setupFailure(error.description());
    }

    ProjectStore projects(projectDB.get());
    projects.save(Client{0, QStringLiteral("Atelier Karvel"), QStringLiteral("teal")});
    const std::optional<Client> client =
        projects.clients().empty() ? std::nullopt : std::optional<Client>(projects.clients().front());
    Project refonte;
    refonte.clientID = client ? std::optional<std::int64_t>(client->id) : std::nullopt;
    refonte.name = QStringLiteral("Refonte");
    refonte.color = QStringLiteral("lavender");
    refonte.billable = true;
    refonte.rateKind = Project::RateKind::day;
    refonte.rateCents = 55000;
    refonte.dayHours = 7;
    refonte.rounding = Project::Rounding::halfDay;
    refonte.budgetMinutes = 1200;
    projects.save(refonte);
    const std::optional<Project> readBack =
        projects.projects().empty() ? std::nullopt : std::optional<Project>(projects.projects().front());
    const bool projectOK = readBack && readBack->clientID == refonte.clientID && readBack->rateCents == 55000 &&
                           readBack->rounding == Project::Rounding::halfDay && readBack->budgetMinutes == 1200;

    if (client)
        projects.remove(*client);
    const bool deletionOK =
        projects.clients().empty() && !projects.projects().empty() && !projects.projects().front().clientID;
    SelfCheck::line(QStringLiteral("Projet relu : ") + verdict(projectOK) +
                 QStringLiteral(", client supprimé sans perdre le projet : ") + verdict(deletionOK));

    const QString october = Format::week(calendar.date(2026, 10, 19));
    const QString september = Format::week(calendar.date(2026, 9, 28));
    const bool weekOK = october == QStringLiteral("Semaine du 19 → 25 octobre") &&
                        september == QStringLiteral("Semaine du 28 septembre → 4 octobre");
    SelfCheck::line(QStringLiteral("Libellé de semaine : ") + verdict(weekOK) + QStringLiteral(" (") + october +
                 QStringLiteral(" ; ") + september + QLatin1Char(')'));

    const bool activeOK = std::abs(active - 9900) < 0.001;
    const bool countOK = count == 4;
    SelfCheck::line(QStringLiteral("Actif : ") + Format::duration(active) + QStringLiteral(" (attendu ") +
                 Format::duration(9900) + QStringLiteral("), activités du jour : ") + QString::number(count) +
                 QStringLiteral(" (attendu 4)"));

    const bool all = activeOK && countOK && projectOK && deletionOK && weekOK;
    SelfCheck::line(verdict(all));
    return all ? 0 : 1;
}

}
