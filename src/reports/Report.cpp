#include "reports/Report.h"

#include "classification/Insights.h"
#include "storage/Format.h"

#include <QHash>
#include <algorithm>
#include <cmath>

QString ReportLine::id() const {
    QString text = QString::number(day, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('-') + QString::number(project.id);
}

namespace {

// The billed days of one day's seconds on a project, rounded up as it bills.
double lineDays(const Project& project, double seconds) {
    const double d = project.dayHours;
    if (!project.billable || !(seconds > 0) || std::isinf(seconds) || !(d > 0))
        return 0;
    const double h = seconds / 3600.0;
    switch (project.rounding) {
    case Project::Rounding::none:
        return h / d;
    case Project::Rounding::quarterHour:
        return std::ceil(4 * h) * 0.25 / d;
    case Project::Rounding::halfHour:
        return std::ceil(2 * h) * 0.5 / d;
    case Project::Rounding::halfDay:
        return std::ceil(2 * h / d) * 0.5;
    case Project::Rounding::day:
        return std::ceil(h / d);
    }
    return 0;
}

}

Report Report::build(const std::vector<Classified>& items, double from, double to,
                     const std::optional<Client>& client, const std::vector<Client>& clients) {
    const ProgramCalendar calendar = Format::calendar();
    Report report;
    report.from = from;
    report.to = to;
    report.client = client;

    for (const Classified& item : items) {
        if (client && !(item.project && item.project->clientID && *item.project->clientID == client->id))
            continue;
        report.items.push_back(item);
    }
    const Summary summary = Insights::summary(report.items, calendar);
    report.active = summary.active;
    report.billable = summary.billable;

    QHash<QString, std::size_t> lineOf;
    for (const Classified& item : report.items) {
        if (item.activity.kind == Activity::Kind::idle || !item.project)
            continue;
        ReportLine key;
        key.day = calendar.startOfDay(item.activity.start);
        key.project = *item.project;
        const QString id = key.id();
        auto found = lineOf.constFind(id);
        if (found == lineOf.constEnd()) {
            if (key.project.clientID) {
                const auto c = std::find_if(clients.begin(), clients.end(),
                                            [&](const Client& x) { return x.id == *key.project.clientID; });
                if (c != clients.end())
                    key.client = *c;
            }
            report.lines.push_back(key);
            found = lineOf.insert(id, report.lines.size() - 1);
        }
        ReportLine& line = report.lines[*found];
        line.seconds += Insights::seconds(item);
        if (item.note && !line.notes.contains(*item.note))
            line.notes.append(*item.note);
        line.activityIDs.push_back(item.activity.id);
    }

    // Each line is priced on its own day's seconds, so rounding applies day by day.
    for (ReportLine& line : report.lines) {
        line.days = lineDays(line.project, line.seconds);
        line.amountCents = line.project.amountCentsForDaySeconds(line.seconds);
        report.billedDays += line.days;
        report.amountCents += line.amountCents;
    }

    const auto nameKey = [](const QString& s) { return s.normalized(QString::NormalizationForm_C); };
    std::stable_sort(report.lines.begin(), report.lines.end(), [&](const ReportLine& a, const ReportLine& b) {
        if (a.day != b.day)
            return a.day < b.day;
        const int byClient = QString::compare(nameKey(a.client ? a.client->name : QString()),
                                              nameKey(b.client ? b.client->name : QString()), Qt::CaseSensitive);
        if (byClient != 0)
            return byClient < 0;
        return QString::compare(nameKey(a.project.name), nameKey(b.project.name), Qt::CaseSensitive) < 0;
    });
    return report;
}
