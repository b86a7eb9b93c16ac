#include "reports/Report.h"

#include "classification/Insights.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>

QString ReportLine::id() const {
    QString text = QString::number(day, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('-') + QString::number(project.id);
}

namespace {

// 2000-01-01 00:00:00 UTC: a period starting earlier is open-ended.
constexpr double kOpenEndedBefore = 946684800;

// Names compare by code point after canonical composition; UTF-8 bytes order
// as code points do, which UTF-16 units do not beyond the basic plane.
QByteArray nameKey(const QString& name) { return name.normalized(QString::NormalizationForm_C).toUtf8(); }

QString frenchDate(const QDate& d, bool withYear) {
    const QString day = d.day() == 1 ? QStringLiteral("1er") : QString::number(d.day());
    QString text = day + QLatin1Char(' ') + Format::french().monthName(d.month(), QLocale::LongFormat);
    if (withYear)
        text += QLatin1Char(' ') + QString::number(d.year());
    return text;
}

// Whether a locale's long date puts the month before the day ("March 5").
bool monthBeforeDay(const QLocale& locale) {
    const QString p = locale.dateFormat(QLocale::LongFormat);
    const qsizetype month = p.indexOf(QStringLiteral("MMM"));
    const qsizetype day = p.indexOf(QRegularExpression(QStringLiteral("(?<!d)d{1,2}(?!d)")));
    return month >= 0 && day >= 0 && month < day;
}

// English dates and intervals put together by hand: Qt has no interval formatter.
QString englishLabel(const QDate& first, const QDate& last) {
    const QLocale locale = Format::english();
    const bool mdy = monthBeforeDay(locale);
    const auto month = [&](const QDate& d) { return locale.monthName(d.month(), QLocale::LongFormat); };
    const auto full = [&](const QDate& d) {
        return mdy ? QStringLiteral("%1 %2, %3").arg(month(d)).arg(d.day()).arg(d.year())
                   : QStringLiteral("%1 %2 %3").arg(d.day()).arg(month(d)).arg(d.year());
    };
    if (first == last)
        return full(first);
    if (first.year() != last.year() || first > last)
        return full(first) + QStringLiteral(" – ") + full(last);
    if (first.month() == last.month())
        return mdy ? QStringLiteral("%1 %2 – %3, %4").arg(month(first)).arg(first.day()).arg(last.day()).arg(last.year())
                   : QStringLiteral("%1–%2 %3 %4").arg(first.day()).arg(last.day()).arg(month(last)).arg(last.year());
    return mdy ? QStringLiteral("%1 %2 – %3 %4, %5")
                     .arg(month(first)).arg(first.day()).arg(month(last)).arg(last.day()).arg(last.year())
               : QStringLiteral("%1 %2 – %3 %4 %5")
                     .arg(first.day()).arg(month(first)).arg(last.day()).arg(month(last)).arg(last.year());
}

}

Report Report::build(std::vector<Classified> items, double from, double to, const std::optional<Client>& client,
                     const std::vector<Client>& clients) {
    Report report = tally(std::move(items), from, to, client, clients);
    report.addHolidays();
    return report;
}

void Report::addHolidays() {
    // The days counted start where the daily totals start.
    const double start = from >= kOpenEndedBefore || daily.empty() ? from : daily.front().day;
    workingDays = Holidays::workingDays(start, to);
    holidays = Holidays::weekdayHolidays(start, to);
}

Report Report::tally(std::vector<Classified> items, double from, double to, const std::optional<Client>& client,
                     const std::vector<Client>& clients, const std::optional<ReportShare>& share) {
    Tally tally(from, to, client, clients);
    std::erase_if(items, [&](const Classified& item) { return !tally.add(item); });
    Report report = tally.finish(share);
    report.items = std::move(items);
    return report;
}

Report::Tally::Tally(double from, double to, const std::optional<Client>& client, const std::vector<Client>& clients)
    : clients_(clients), calendar_(Format::calendar()), earliest_(std::numeric_limits<double>::infinity()) {
    report_.from = from;
    report_.to = to;
    report_.client = client;
}

bool Report::Tally::add(const Classified& item, std::optional<BillingStatus> status) {
    if (report_.client && !(item.project && item.project->clientID && *item.project->clientID == report_.client->id))
        return false;
    earliest_ = std::min(earliest_, item.billedAt());
    if (item.activity.kind == Activity::Kind::idle)
        return true;
    // The day its run of work started: work past midnight counts on that day.
    // Consecutive items mostly share a day, so a day's start is computed once
    // per day rather than once per item.
    const double start = item.billedAt();
    if (!(start >= dayStart_ && start < dayEnd_)) {
        dayStart_ = calendar_.startOfDay(start);
        dayEnd_ = calendar_.endOfDay(start);
        dayTotal_ = &days_[dayStart_];
    }
    const double seconds = Insights::seconds(item);
    const bool billable = item.project && item.project->billable;
    report_.active += seconds;
    if (billable)
        report_.billable += seconds;
    dayTotal_->active += seconds;
    if (billable)
        dayTotal_->billable += seconds;
    if (!item.project)
        return true;
    const QPair<double, std::int64_t> key(dayStart_, item.project->id);
    auto found = lineOf_.constFind(key);
    if (found == lineOf_.constEnd()) {
        ReportLine line;
        line.day = dayStart_;
        line.project = *item.project;
        if (line.project.clientID) {
            const auto c = std::find_if(clients_.begin(), clients_.end(),
                                        [&](const Client& x) { return x.id == *line.project.clientID; });
            if (c != clients_.end())
                line.client = *c;
        }
        report_.lines.push_back(std::move(line));
        statuses_.emplace_back();
        found = lineOf_.insert(key, report_.lines.size() - 1);
    }
    ReportLine& line = report_.lines[*found];
    line.seconds += seconds;
    if (item.note && !line.notes.contains(*item.note))
        line.notes.append(*item.note);
    line.activityIDs.push_back(item.activity.id);
    if (status)
        statuses_[*found].add(*status);
    return true;
}

Report Report::Tally::finish(const std::optional<ReportShare>& share) {
    const ProgramCalendar& calendar = calendar_;
    Report report = std::move(report_);
    report_ = {};
    const double from = report.from, to = report.to;

    // The daily totals start at `from`, or at the earliest kept item for an open-ended period.
    double start = from;
    if (!(from >= kOpenEndedBefore))
        start = calendar.startOfDay(std::isfinite(earliest_) ? earliest_ : to);
    const qint64 n = calendar.daysBetween(calendar.startOfDay(start), to);
    const int dayCount = int(std::clamp<qint64>(n, 1, 1'000'000));
    const double firstDay = calendar.startOfDay(start);
    report.daily.reserve(std::size_t(dayCount));
    QHash<double, std::size_t> dailyOf;
    for (int i = 0; i < dayCount; ++i) {
        const double day = calendar.startOfDay(calendar.addDays(firstDay, i));
        dailyOf.insert(day, report.daily.size());
        report.daily.push_back(DayTotal{day, 0, 0, 0});
    }
    // The time of each day met, on the day's last place (days outside the span count nowhere).
    for (auto it = days_.constBegin(); it != days_.constEnd(); ++it)
        if (const auto d = dailyOf.constFind(it.key()); d != dailyOf.constEnd()) {
            report.daily[*d].active = it->active;
            report.daily[*d].billable = it->billable;
        }
    days_.clear();
    lineOf_.clear();

    // Each line is priced on its own day's seconds, so rounding applies day by day;
    // a day's amount is the sum of its lines', as each project's day is priced alone.
    // A line of one status is the share of its project's day that the billing bar
    // gives that status, so the statuses never price the same day twice.
    QHash<std::int64_t, std::size_t> rowOf;
    for (ReportLine& line : report.lines) {
        line.days = line.project.billedDaysForDaySeconds(line.seconds);
        line.amountCents = line.project.amountCentsForDaySeconds(line.seconds);
        if (share) {
            const auto day = share->seconds.find({line.project.id, line.day});
            if (day != share->seconds.end()) {
                const std::size_t index = std::size_t(share->index);
                line.days = BillingTotals::shareDay(day->second, [&](double s) {
                    return line.project.billedDaysForDaySeconds(s);
                })[index];
                line.amountCents = BillingTotals::shareDay(line.project, day->second)[index];
            }
        }
        report.billedDays += line.days;
        report.amountCents += line.amountCents;
        if (const auto d = dailyOf.constFind(line.day); d != dailyOf.constEnd())
            report.daily[*d].amountCents += line.amountCents;
        auto row = rowOf.constFind(line.project.id);
        if (row == rowOf.constEnd()) {
            report.projects.push_back(ReportProjectRow{line.project, line.client, 0, 0, 0});
            row = rowOf.insert(line.project.id, report.projects.size() - 1);
        }
        ReportProjectRow& r = report.projects[*row];
        r.seconds += line.seconds;
        r.days += line.days;
        r.amountCents += line.amountCents;
    }

    // Sort keys once per line, not once per comparison.
    std::vector<std::size_t> order(report.lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QByteArray> clientKeys, projectKeys;
    clientKeys.reserve(order.size());
    projectKeys.reserve(order.size());
    for (const ReportLine& line : report.lines) {
        clientKeys.push_back(nameKey(line.client ? line.client->name : QString()));
        projectKeys.push_back(nameKey(line.project.name));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ReportLine& x = report.lines[a];
        const ReportLine& y = report.lines[b];
        if (x.day != y.day)
            return x.day < y.day;
        if (const int c = clientKeys[a].compare(clientKeys[b]))
            return c < 0;
        return projectKeys[a].compare(projectKeys[b]) < 0;
    });
    std::vector<ReportLine> sorted;
    std::vector<StatusSet> statuses;
    sorted.reserve(order.size());
    statuses.reserve(order.size());
    for (std::size_t i : order) {
        sorted.push_back(std::move(report.lines[i]));
        statuses.push_back(statuses_[i]);
    }
    report.lines = std::move(sorted);
    statuses_ = std::move(statuses);

    std::stable_sort(report.projects.begin(), report.projects.end(),
                     [](const ReportProjectRow& a, const ReportProjectRow& b) { return a.seconds > b.seconds; });

    return report;
}

QString Report::periodLabel() const {
    const ProgramCalendar calendar = Format::calendar();
    const QDate first = calendar.day(from);
    const double lastDay = calendar.addDays(to, -1);
    const QDate last = calendar.day(std::isfinite(lastDay) ? lastDay : to);
    if (L10n::isEnglish())
        return englishLabel(first, last);
    if (first == last)
        return QStringLiteral("le ") + frenchDate(first, true);
    return QStringLiteral("du ") + frenchDate(first, first.year() != last.year()) + QStringLiteral(" au ") +
           frenchDate(last, true);
}
