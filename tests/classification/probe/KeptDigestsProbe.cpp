// One launch of the program over a database, for the kept-digests test: the
// stores as the application opens them, the whole-history totals asked of the
// workspace as the dashboard asks them (kept digests, the missing days read on
// a worker), and the same figures computed the straightforward way: every
// activity of every day read, merged, clipped and classified on its own, then
// added up by Insights and the billing totals. Prints both as JSON, with how
// many days' digests were read from the file and how many computed.
//
//   kept_digests_probe <database>
#include "BilledDays.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/Database.h"
#include "storage/DeviceMerge.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>
#include <map>
#include <optional>

namespace {

QJsonObject figures(double active, double billable, double distraction, std::int64_t amount,
                    const std::vector<ProjectTotal>& byProject, const std::vector<CategoryTotal>& byCategory,
                    const std::vector<DayTotal>& daily, const BillingTotals& billing) {
    // Seconds as exact decimal texts, cents as numbers (exact below 2^53).
    const auto exact = [](double v) { return QString::number(v, 'g', 17); };
    const auto cents = [](std::int64_t v) { return double(v); };
    QJsonObject projects, categories;
    for (const ProjectTotal& t : byProject)
        projects.insert(QString::number(t.id()),
                        QJsonArray{exact(t.seconds), cents(t.amountCents)});
    for (const CategoryTotal& t : byCategory)
        categories.insert(QString::number(t.id()), exact(t.seconds));
    QJsonObject days;
    for (const DayTotal& d : daily)
        if (d.active > 0 || d.billable > 0 || d.amountCents != 0)
            days.insert(exact(d.day), QJsonArray{exact(d.active), exact(d.billable), cents(d.amountCents)});
    return QJsonObject{
        {QStringLiteral("active"), exact(active)},
        {QStringLiteral("billable"), exact(billable)},
        {QStringLiteral("distraction"), exact(distraction)},
        {QStringLiteral("amountCents"), cents(amount)},
        {QStringLiteral("byProject"), projects},
        {QStringLiteral("byCategory"), categories},
        {QStringLiteral("daily"), days},
        {QStringLiteral("toBillCents"), cents(billing.toBillCents)},
        {QStringLiteral("toBillSeconds"), exact(billing.toBillSeconds)},
        {QStringLiteral("billedCents"), cents(billing.billedCents)},
        {QStringLiteral("paidCents"), cents(billing.paidCents)},
    };
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kept_digests_probe <database>\n");
        return 2;
    }
    TemporarySettings settings;
    const QString path = QString::fromLocal8Bit(argv[1]);
    Database db(path);
    ActivityStore store(db);
    store.refresh();
    Catalog catalog(&db);
    ProjectStore projects(&db);
    BillingStore billing(&db);
    Workspace ws(&store, catalog, projects);

    const double now = Clock::shared().now();
    std::optional<SpanTotals> kept;
    ws.requestTotals(Insights::distantPast, now, [&](const SpanTotals& totals) { kept = totals; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (kept)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!kept || ws.readError()) {
        std::fprintf(stderr, "no answer\n");
        return 1;
    }
    const DigestCounts counts = ws.digestCounts();

    // The straightforward reading: day by day, each activity classified on its own.
    const ProgramCalendar cal = Format::calendar();
    std::vector<Classified> items;
    if (const auto first = store.firstStart()) {
        for (double day = cal.startOfDay(*first); day < now; day = cal.endOfDay(day)) {
            const double a = day, b = std::min(cal.endOfDay(day), now);
            for (Activity x : DeviceMerge::resolve(store.activities(a, b))) {
                x.start = std::max(x.start, a);
                x.end = std::min(x.end, b);
                items.push_back(catalog.classify({x}, projects.projects()).front());
            }
        }
    }
    // Billing takes the work on the day it started, past midnight included.
    const std::vector<Classified> billed = Insights::billedIn(items, Insights::distantPast, now, cal);
    const Summary summary = Insights::summary(items, billed, cal);
    const double firstDay = kept->daily.empty() ? cal.startOfDay(now) : kept->daily.front().day;
    auto daily = Insights::daily(items, firstDay, int(kept->daily.size()), cal);
    std::map<double, BilledDay> billedOn = billedDays(billed, cal);
    // Each day's time as it fell, and the amount billed on it.
    for (DayTotal& d : daily)
        d.amountCents = billedOn[d.day].cents;
    const BillingTotals bill = BillingTotals::compute(billed, billing.statuses(billed), Insights::distantPast, now);

    const QJsonObject out{
        {QStringLiteral("read"), counts.read},
        {QStringLiteral("computed"), counts.computed},
        {QStringLiteral("kept"), figures(kept->active, kept->billable, kept->distraction, kept->amountCents,
                                         kept->byProject, kept->byCategory, kept->daily, kept->billing)},
        {QStringLiteral("straight"), figures(summary.active, summary.billable, summary.distraction,
                                             summary.amountCents, summary.byProject, summary.byCategory, daily, bill)},
    };
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
