#include "selfcheck/InvoicingCheck.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "reports/Report.h"
#include "reports/ReportTable.h"
#include "reports/TableExport.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace Unzip {

Run run(const QStringList& arguments, bool readOutput) {
    Run r;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!readOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/unzip"), arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(30000)) {
        r.error = QStringLiteral("/usr/bin/unzip : ") + process.errorString();
        return r;
    }
    r.started = true;
    // QProcess drains the pipe while it waits, so a large part cannot block the child.
    // A run that does not end in a minute counts as failed, never as a success.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return r;
    }
    r.output = process.readAllStandardOutput();
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return r;
}

bool wellFormed(const QByteArray& xml) {
    if (xml.isEmpty())
        return false;
    QXmlStreamReader reader(xml);
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    return !reader.hasError() && element;
}

}

namespace CommandLineTools {

namespace {

Project fixtureProject(const QString& name, std::int64_t clientID, bool billable, std::int64_t rate,
                       Project::Rounding rounding) {
    Project p;
    p.clientID = clientID;
    p.name = name;
    p.color = QStringLiteral("lavender");
    p.billable = billable;
    p.rateKind = Project::RateKind::day;
    p.rateCents = rate;
    p.dayHours = 7;
    p.rounding = rounding;
    return p;
}

std::optional<Project> projectNamed(const ProjectStore& store, const QString& name) {
    for (const Project& p : store.projects())
        if (p.name == name)
            return p;
    return std::nullopt;
}

}

int testInvoicing() {
    // The project store keeps the active project in the preferences: never the user's own.
    TemporarySettings settings;
    SelfCheck c;
    QString workbookPath;
    std::unique_ptr<Database> db;
    std::unique_ptr<ActivityStore> store;
    try {
        db = std::make_unique<Database>(SelfCheck::temporaryPath(QStringLiteral("invoicing"), QStringLiteral(".sqlite")));
        workbookPath = SelfCheck::temporaryPath(QStringLiteral("test"), QStringLiteral(".xlsx"));
        store = std::make_unique<ActivityStore>(*db);
        store->refresh();
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    Catalog catalog(db.get());
    ProjectStore projects(db.get());
    BillingStore billing(db.get());

    Client newClient;
    newClient.name = QStringLiteral("Atelier Karvel");
    newClient.color = QStringLiteral("vospel");
    projects.save(newClient);
    if (projects.clients().empty())
        return SelfCheck::setupFailure(QStringLiteral("client « Atelier Karvel » non enregistré"));
    const Client client = projects.clients().front();
    projects.save(fixtureProject(QStringLiteral("Refonte"), client.id, true, 55000, Project::Rounding::halfDay));
    projects.save(fixtureProject(QStringLiteral("Interne"), client.id, false, 0, Project::Rounding::none));
    const std::optional<Project> refonte = projectNamed(projects, QStringLiteral("Refonte"));
    const std::optional<Project> interne = projectNamed(projects, QStringLiteral("Interne"));
    if (!refonte || !interne)
        return SelfCheck::setupFailure(QStringLiteral("projets « Refonte » et « Interne » non enregistrés"));
    Workspace ws(store.get(), catalog, projects);

    const ProgramCalendar cal = Format::calendar();
    const double base = cal.date(2026, 10, 5);
    const auto day = [&](int n) { return cal.addDays(base, n); };
    std::vector<std::int64_t> refonteIDs;
    std::int64_t a4 = 0;
    try {
        for (const auto& [offset, hours] : std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {2, 2}}) {
            Activity a;
            a.start = day(offset) + 32400;
            a.end = day(offset) + (hours + 9) * 3600.0;
            a.bundleID = QStringLiteral("com.apple.dt.Xcode");
            a.appName = QStringLiteral("Xcode");
            a.title = QStringLiteral("Refonte");
            refonteIDs.push_back(store->insert(a));
        }
        Activity notes;
        notes.start = day(3) + 32400;
        notes.end = day(3) + 36000;
        notes.appName = QStringLiteral("Notes");
        a4 = store->insert(notes);
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    const std::int64_t a1 = refonteIDs[0], a2 = refonteIDs[1];
    catalog.assign(refonteIDs, refonte->id, std::nullopt, QStringLiteral("manual"));
    catalog.assign({a4}, interne->id, std::nullopt, QStringLiteral("manual"));
    catalog.setNote({a1}, QStringLiteral("Maquettes v2"));

    const double from = base, to = day(7);
    std::vector<Classified> items;
    BillingStatuses statuses;
    // Every read is afresh; a read that fails leaves the statuses empty and the checks fail.
    const auto totals = [&] {
        items = ws.items(from, to);
        try {
            statuses = billing.statuses(items);
        } catch (const DatabaseError&) {
            statuses.clear();
        }
        return BillingTotals::compute(items, statuses, from, to);
    };
    const auto status = [&](std::int64_t id) {
        const auto it = statuses.find(id);
        return it == statuses.end() ? std::nullopt : std::optional<BillingStatus>(it->second);
    };

    // Billing statuses and totals.
    BillingTotals t = totals();
    c.check(QStringLiteral("À facturer au départ : 1 100 € (") + Format::euros(t.toBillCents) + QLatin1Char(')'),
            t.toBillCents == 110000);
    c.check(QStringLiteral("Temps non facturable : statut « Non facturable »"),
            status(a4) == BillingStatus::nonBillable);

    billing.mark({a1, a2}, BillingStatus::billed, QStringLiteral("F-2026-014"));
    t = totals();
    c.check(QStringLiteral("Facturé : 825 €, reste à facturer 275 € (") + Format::euros(t.billedCents) +
                QStringLiteral(", ") + Format::euros(t.toBillCents) + QLatin1Char(')'),
            t.billedCents == 82500 && t.toBillCents == 27500);

    billing.mark({a1}, BillingStatus::paid, std::nullopt);
    bool keptInvoice = false;
    try {
        const BillingMarks marks = billing.rows({a1});
        const auto it = marks.find(a1);
        keptInvoice = it != marks.end() && it->second.invoice == QStringLiteral("F-2026-014");
    } catch (const DatabaseError&) {
    }
    t = totals();
    c.check(QStringLiteral("Payé garde le n° de facture"), keptInvoice && t.paidCents == 27500 && t.billedCents == 55000);
    c.check(QStringLiteral("Filtre « à facturer » : une seule ligne"),
            std::count_if(items.begin(), items.end(), [&](const Classified& i) {
                return status(i.activity.id) == BillingStatus::toBill;
            }) == 1);

    billing.clear({a2});
    totals();
    c.check(QStringLiteral("Annuler un statut : de nouveau à facturer"), status(a2) == BillingStatus::toBill);

    // The report tables, on the state the last check left.
    items = ws.items(from, to);
    try {
        statuses = billing.statuses(items);
    } catch (const DatabaseError&) {
        statuses.clear();
    }
    const Report report = Report::build(items, from, to, client, projects.clients());
    const ReportTable statement = ReportTable::make(ReportTemplate::statement, report, statuses, &billing);
    const bool invoiceCell = std::any_of(statement.rows.begin(), statement.rows.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const TableCell& cell) {
            return cell.kind == TableCell::Kind::text && cell.text == QLatin1String("F-2026-014");
        });
    });
    c.check(QStringLiteral("Relevé : statut et facture dans les lignes"), invoiceCell);
    {
        const ReportTable sheet = ReportTable::make(ReportTemplate::timesheet, report, statuses, &billing);
        c.check(QStringLiteral("Feuille de temps : 7 colonnes de jours + projet + total (%1)").arg(sheet.headers.size()),
                sheet.headers.size() == 9);
    }
    {
        const ReportTable notes = ReportTable::make(ReportTemplate::notes, report, statuses, &billing);
        c.check(QStringLiteral("Notes : « Maquettes v2 »"), notes.rows.size() == 1);
    }
    {
        const ReportTable detail = ReportTable::make(ReportTemplate::detail, report, statuses, &billing);
        const bool xcode = !detail.rows.empty() && detail.rows.front().size() > 4 &&
                           detail.rows.front()[4].kind == TableCell::Kind::duration &&
                           detail.rows.front()[4].value == 32400;
        c.check(QStringLiteral("Détail : Xcode 9 h"), xcode);
    }

    // The exports of the statement table, read by outside programs where there are some.
    const QByteArray workbook = TableExport::xlsx(statement, DurationStyle::decimal);
    {
        QFile file(workbookPath);
        if (workbook.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(workbook) != workbook.size() ||
            !file.flush())
            return SelfCheck::setupFailure(QStringLiteral("classeur non écrit : ") + workbookPath + QStringLiteral(" : ") +
                                           (workbook.isEmpty() ? QStringLiteral("archive vide") : file.errorString()));
    }
    const Unzip::Run test = Unzip::run({QStringLiteral("-tq"), workbookPath}, false);
    if (!test.started)
        return SelfCheck::setupFailure(test.error);
    c.check(QStringLiteral("XLSX : archive ZIP valide (unzip -t)"), test.exitCode == 0);
    const Unzip::Run sheetRun = Unzip::run({QStringLiteral("-p"), workbookPath, QStringLiteral("xl/worksheets/sheet1.xml")}, true);
    if (!sheetRun.started)
        return SelfCheck::setupFailure(sheetRun.error);
    const QString sheetText = QString::fromUtf8(sheetRun.output);
    bool allWellFormed = true;
    for (const QString& part : {QStringLiteral("[[]Content_Types].xml"), QStringLiteral("_rels/.rels"),
                                QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                                QStringLiteral("xl/styles.xml"), QStringLiteral("xl/worksheets/sheet1.xml")}) {
        const Unzip::Run r = Unzip::run({QStringLiteral("-p"), workbookPath, part}, true);
        if (!r.started)
            return SelfCheck::setupFailure(r.error);
        if (!Unzip::wellFormed(r.output)) {
            allWellFormed = false;
            SelfCheck::line(QStringLiteral("  XML invalide : ") + part);
        }
    }
    c.check(QStringLiteral("XLSX : les 6 parties XML sont bien formées"), allWellFormed);
    c.check(QStringLiteral("XLSX : montants en vrais nombres (550, 1100) et facture"),
            sheetText.contains(QLatin1String("<v>550.0</v>")) && sheetText.contains(QLatin1String("<v>1100.0</v>")) &&
                sheetText.contains(QLatin1String("F-2026-014")));

    const QString page = TableExport::html(statement, DurationStyle::clock);
    c.check(QStringLiteral("HTML : montant et durée hh:mm"), page.contains(QLatin1String("550,00")) &&
                                                                 page.contains(QLatin1String("3:00")) &&
                                                                 page.startsWith(QLatin1String("<!doctype html>")));
    const QString json = QString::fromUtf8(TableExport::json(statement, report));
    c.check(QStringLiteral("JSON : montant total 1 100 €"), json.contains(QLatin1String("\"montant_ht_total\" : 1100")));
    return c.exitStatus();
}

}
