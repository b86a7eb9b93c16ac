// Writes the exports of a fixture report with awkward texts into a folder, with
// the cells the report shows, so outside programs can read them back and compare.
#include "../Fixtures.h"
#include "reports/CSVExport.h"
#include "reports/Report.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTable.h"
#include "reports/TableExport.h"
#include "reports/views/PDFExport.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

bool save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QJsonArray cells(const std::vector<TableCell>& row, DurationStyle style) {
    QJsonArray out;
    for (const TableCell& c : row)
        out.append(c.display(style));
    return out;
}

using ReportFixtures::item;

// A day-rate project billed by half days.
Project project(std::int64_t id, const QString& name, std::optional<std::int64_t> client, bool billable = true) {
    return ReportFixtures::project(id, name, client, Project::Rounding::halfDay, 55000, Project::RateKind::day, 7,
                                   billable);
}

}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: export_fixture <folder> <lines>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int lineCount = QByteArray(argv[2]).toInt();
    QDir().mkpath(dir.path());
    L10n::setLanguage(QStringLiteral("fr"));
    ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
    const ProgramCalendar cal = Format::calendar();

    const Client ab{1, QStringLiteral("A&B \"Studio\""), QStringLiteral("vospel")};
    const Project site = project(1, QStringLiteral("Refonte; site, v2 / accueil"), 1);
    const Project formula = project(2, QStringLiteral("=1+1"), 1);
    const Project internal = project(3, QStringLiteral("Interne é"), 1, false);
    const double monday = cal.date(2026, 10, 5);
    std::vector<Classified> items;
    std::int64_t id = 1;
    items.push_back(item(id++, monday + 9 * 3600, 3 * 3600, site, QStringLiteral("Maquettes \"v2\"\nligne 2")));
    items.push_back(item(id++, cal.addDays(monday, 1) + 9 * 3600, 4 * 3600, site, QStringLiteral("a\r\nb; c, d")));
    items.push_back(item(id++, cal.addDays(monday, 1) + 14 * 3600, 3600, formula, QStringLiteral("-2+3")));
    items.push_back(item(id++, cal.addDays(monday, 2) + 9 * 3600, 3600, internal, QStringLiteral("/tmp/x & <y>")));
    // More lines to fill pages: one a day on the site project.
    for (int i = 3; i < lineCount; ++i)
        items.push_back(item(id++, cal.addDays(monday, i) + 10 * 3600, 7200, site));
    const double from = monday;
    const double to = cal.addDays(monday, std::max(lineCount, 7));
    const Report report = Report::build(items, from, to, ab, {ab});

    BillingStatuses statuses;
    const ReportTable statement = ReportTable::make(ReportTemplate::statement, report, statuses, nullptr);
    Report year = report;
    year.to = cal.addDays(monday, 400);
    const ReportTable timesheet = ReportTable::make(ReportTemplate::timesheet, year, statuses, nullptr);

    QJsonObject expected;
    QJsonArray rows;
    rows.append(QJsonArray::fromStringList(statement.headers));
    for (const auto& row : statement.rows)
        rows.append(cells(row, DurationStyle::decimal));
    rows.append(cells(*statement.totals, DurationStyle::decimal));
    expected.insert(QStringLiteral("table"), rows);
    expected.insert(QStringLiteral("lines"), int(report.lines.size()));
    expected.insert(QStringLiteral("pages"), int(PDFExport::pages(report).size()));
    QJsonArray summary;
    summary.append(QJsonArray{QStringLiteral("Date"), QStringLiteral("Client"), QStringLiteral("Projet")});
    for (const ReportLine& line : report.lines)
        summary.append(QJsonArray{ReportFormat::date(line.day), ab.name, line.project.name,
                                  line.notesText()});
    expected.insert(QStringLiteral("summary"), summary);

    const bool ok = save(dir.filePath(QStringLiteral("expected.json")), QJsonDocument(expected).toJson()) &&
                    save(dir.filePath(QStringLiteral("statement.csv")), CSVExport::summary(report).toUtf8()) &&
                    save(dir.filePath(QStringLiteral("table.csv")), TableExport::csv(statement, DurationStyle::decimal).toUtf8()) &&
                    save(dir.filePath(QStringLiteral("page.html")), TableExport::html(statement, DurationStyle::clock).toUtf8()) &&
                    save(dir.filePath(QStringLiteral("table.json")), TableExport::json(statement, report)) &&
                    save(dir.filePath(QStringLiteral("timesheet.json")), TableExport::json(timesheet, year)) &&
                    save(dir.filePath(QStringLiteral("workbook.xlsx")), TableExport::xlsx(statement, DurationStyle::clock)) &&
                    PDFExport::write(report, dir.filePath(QStringLiteral("statement.pdf")));
    return ok ? 0 : 1;
}
