#include "timeline/DashboardModel.h"

#include "classification/Catalog.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Dashboard {

QString rawValue(Scope scope) {
    return scope == Scope::day ? QStringLiteral("Aujourd'hui") : QStringLiteral("Cette semaine");
}

std::optional<Scope> scopeFromRaw(const QString& raw) {
    for (Scope s : scopes)
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

QString label(Scope scope) {
    return scope == Scope::day ? QCoreApplication::translate("Dashboard", "Aujourd'hui")
                               : QCoreApplication::translate("Dashboard", "Cette semaine");
}

Span span(Scope scope, double now, const ProgramCalendar& calendar) {
    const double today = calendar.startOfDay(now);
    const double tomorrow = calendar.endOfDay(today);
    return {scope == Scope::day ? today : calendar.startOfWeek(today), tomorrow};
}

QString subtitle(Scope scope, const Span& span, double now) {
    return scope == Scope::day ? Format::longDay(now) : Format::week(span.from);
}

QString currentLabel(const std::optional<Activity>& current, bool suspended) {
    if (suspended)
        return QCoreApplication::translate("Dashboard", "En veille");
    if (!current)
        return QStringLiteral(" ");
    if (current->kind == Activity::Kind::idle)
        return QCoreApplication::translate("Dashboard", "Inactif en ce moment");
    return QCoreApplication::translate("Dashboard", "En cours\u202f: %1").arg(current->label());
}

namespace {
std::optional<long long> percent(double part, double total) {
    if (!(total > 0))
        return std::nullopt;
    const double rounded = std::round(part / total * 100);  // halves away from zero
    return std::isfinite(rounded) ? static_cast<long long>(rounded) : 0LL;
}
}

QString share(double part, double total) {
    const auto n = percent(part, total);
    return n ? QCoreApplication::translate("Dashboard", "%1 % du temps actif").arg(*n) : QStringLiteral(" ");
}

QString shortShare(double part, double total) {
    const auto n = percent(part, total);
    return n ? QCoreApplication::translate("Dashboard", "%1 %").arg(*n) : QStringLiteral(" ");
}

bool showsToBill(const std::optional<BillingTotals>& totals) {
    return totals && (totals->toBillCents > 0 || totals->billedCents > 0);
}

QString toBillTitle(const BillingTotals& totals) {
    return QCoreApplication::translate("Dashboard", "À facturer\u202f: %1 HT").arg(Format::euros(totals.toBillCents));
}

QString toBillDetail(const BillingTotals& totals, bool updating) {
    QString detail =
        totals.billedCents < 1
            ? QCoreApplication::translate("Dashboard", "%1 facturables pas encore facturées")
                  .arg(Format::hours(totals.toBillSeconds))
            : QCoreApplication::translate("Dashboard",
                                          "%1 facturables pas encore facturées · %2 facturés en attente de paiement")
                  .arg(Format::hours(totals.toBillSeconds), Format::euros(totals.billedCents));
    if (updating)
        detail += QStringLiteral(" · ") + QCoreApplication::translate("Dashboard", "mise à jour en cours…");
    return detail;
}

bool showsFocusStarter(const FocusStats& stats) { return stats == FocusStats{}; }

QString sessionsValue(const FocusStats& stats) {
    if (stats.interrupted < 1)
        return QString::number(stats.completed);
    return QCoreApplication::translate("Dashboard", "%1 sur %2")
        .arg(stats.completed)
        .arg(stats.completed + stats.interrupted);
}

QString breaksValue(const FocusStats& stats) {
    if (stats.breaksSkipped < 1)
        return QString::number(stats.breaksTaken);
    // French counts 0 and 1 in the singular; the English table has its own forms.
    const int n = int(stats.breaksSkipped);
    return (n <= 1 ? QCoreApplication::translate("Dashboard", "%1 · %n sautée", nullptr, n)
                   : QCoreApplication::translate("Dashboard", "%1 · %n sautées", nullptr, n))
        .arg(stats.breaksTaken);
}

QString presetLabel(int minutes) { return QCoreApplication::translate("Format", "%1 min").arg(minutes); }

double historyStart(double now, const ProgramCalendar& calendar) {
    return calendar.addDays(calendar.startOfDay(now), -(historyDays - 1));
}

std::vector<DayTotal> history(const std::vector<DayTotal>& daily, double start, int count,
                              const ProgramCalendar& calendar) {
    std::vector<DayTotal> out;
    out.reserve(std::size_t(std::max(0, count)));
    double day = calendar.startOfDay(start);
    for (int i = 0; i < count; ++i) {
        const auto found = std::find_if(daily.begin(), daily.end(), [&](const DayTotal& t) { return t.day == day; });
        out.push_back(found != daily.end() ? *found : DayTotal{day, 0, 0, 0});
        day = calendar.endOfDay(day);
    }
    return out;
}

QString Bar::id() const {
    // The day's seconds as the shortest text of the double, with ".0" when whole.
    QString text = QString::number(day, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('-') + seriesName(billable);
}

QString seriesName(bool billable) {
    return billable ? QCoreApplication::translate("Dashboard", "Facturable")
                    : QCoreApplication::translate("Dashboard", "Non facturable");
}

std::vector<Bar> bars(const std::vector<DayTotal>& days) {
    std::vector<Bar> out;
    out.reserve(days.size() * 2);
    for (const DayTotal& d : days) {
        out.push_back({d.day, true, d.billable / 3600});
        out.push_back({d.day, false, std::max(0.0, d.active - d.billable) / 3600});
    }
    return out;
}

QString averageText(const std::vector<DayTotal>& days) {
    int worked = 0;
    double total = 0;
    for (const DayTotal& d : days) {
        if (d.active > 0) {
            ++worked;
            total += d.active;
        }
    }
    if (worked < 1)
        return {};
    return QCoreApplication::translate("Dashboard", "Moyenne %1 par jour travaillé")
        .arg(Format::duration(total / worked));
}

QString hoursLabel(double hours) {
    const auto whole = std::isfinite(hours) ? static_cast<long long>(std::trunc(hours)) : 0LL;
    return QCoreApplication::translate("Format", "%1 h").arg(whole);
}

std::vector<double> hourTicks(double maxHours) {
    const double top = std::isfinite(maxHours) && maxHours > 0 ? maxHours : 1;
    // The smallest round step that covers the top in at most five intervals.
    double step = 1;
    for (double magnitude = 1; magnitude < 1e6; magnitude *= 10) {
        bool found = false;
        for (double m : {1.0, 2.0, 5.0}) {
            if (m * magnitude * 5 >= top) {
                step = m * magnitude;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    std::vector<double> out;
    const int intervals = std::max(2, int(std::ceil(top / step - 1e-9)));
    for (int i = 0; i <= intervals; ++i)
        out.push_back(i * step);
    return out;
}

std::optional<double> dateAt(double x, double plotWidth, const std::vector<double>& bounds) {
    if (bounds.size() < 2 || !(plotWidth > 0) || !(x >= 0) || x >= plotWidth)
        return std::nullopt;
    const double slot = plotWidth / double(bounds.size() - 1);
    const auto index = std::min(bounds.size() - 2, std::size_t(x / slot));
    const double within = x / slot - double(index);
    return bounds[index] + within * (bounds[index + 1] - bounds[index]);
}

std::vector<double> dayBounds(const std::vector<DayTotal>& days, const ProgramCalendar& calendar) {
    std::vector<double> out;
    for (const DayTotal& d : days)
        out.push_back(d.day);
    if (!days.empty())
        out.push_back(calendar.endOfDay(days.back().day));
    return out;
}

std::vector<ProjectRow> projectRows(const std::vector<ProjectTotal>& totals) {
    const double top = totals.empty() ? 1 : totals.front().seconds;
    std::vector<ProjectRow> out;
    for (std::size_t i = 0; i < totals.size() && i < projectRowLimit; ++i) {
        const ProjectTotal& t = totals[i];
        ProjectRow row;
        row.project = t.project;
        row.name = t.project ? t.project->name : QCoreApplication::translate("Dashboard", "Sans projet");
        if (t.amountCents > 0)
            row.amount = Format::euros(t.amountCents);
        row.duration = Format::duration(t.seconds);
        row.fraction = fraction(t.seconds, top);
        out.push_back(std::move(row));
    }
    return out;
}

QString projectsEmptyText() {
    return QCoreApplication::translate("Dashboard", "Aucun temps enregistré pour l'instant.");
}

QString rawValue(Tab tab) {
    switch (tab) {
        case Tab::all:
            return QStringLiteral("Tout");
        case Tab::apps:
            return QStringLiteral("Applis");
        case Tab::sites:
            return QStringLiteral("Sites");
        case Tab::documents:
            return QStringLiteral("Documents");
    }
    return {};
}

std::optional<Tab> tabFromRaw(const QString& raw) {
    for (Tab t : tabs)
        if (rawValue(t) == raw)
            return t;
    return std::nullopt;
}

QString label(Tab tab) {
    switch (tab) {
        case Tab::all:
            return QCoreApplication::translate("Dashboard", "Tout");
        case Tab::apps:
            return QCoreApplication::translate("Dashboard", "Applis");
        case Tab::sites:
            return QCoreApplication::translate("Dashboard", "Sites");
        case Tab::documents:
            return QCoreApplication::translate("Dashboard", "Documents");
    }
    return {};
}

std::vector<LabelTotal> labelRows(const Summary& summary, Tab tab) {
    const std::vector<LabelTotal>* list = &summary.byLabel;
    if (tab == Tab::apps)
        list = &summary.byApp;
    else if (tab == Tab::sites)
        list = &summary.byDomain;
    else if (tab == Tab::documents)
        list = &summary.byDocument;
    const std::size_t n = std::min(list->size(), labelRowLimit);
    return {list->begin(), list->begin() + std::ptrdiff_t(n)};
}

QString emptyText(Tab tab) {
    // Linux gives no browser tabs and no front document: say where these lists
    // come from here instead of promising a setting or a permission.
    switch (tab) {
        case Tab::documents:
            return QCoreApplication::translate(
                "Dashboard",
                "Les dossiers ouverts dans vos terminaux, et les documents importés ou synchronisés, "
                "apparaissent ici.");
        case Tab::sites:
            return QCoreApplication::translate(
                "Dashboard",
                "Les sites apparaissent ici quand ils viennent d'un import ou d'un ordinateur synchronisé\u202f: "
                "sous Linux, les onglets des navigateurs ne sont pas lus.");
        case Tab::all:
        case Tab::apps:
            break;
    }
    return QCoreApplication::translate("Dashboard", "Changez d'appli\u202f: elle apparaîtra ici.");
}

double fraction(double seconds, double top) { return seconds / std::max(top, 1.0); }

std::vector<double> segmentWidths(const std::vector<CategoryTotal>& totals, double active, double width) {
    std::vector<double> out;
    out.reserve(totals.size());
    for (const CategoryTotal& t : totals)
        out.push_back(std::max(segmentMinimum, width * t.seconds / std::max(active, 1.0) - segmentGap));
    return out;
}

QString categoryName(const CategoryTotal& total) {
    return total.category ? Catalog::displayName(*total.category) : QCoreApplication::translate("Dashboard", "Non classé");
}

QString incompleteNotice() {
    return QCoreApplication::translate(
        "Dashboard", "Une partie du temps enregistré n'a pas pu être lue\u202f: ces chiffres sont incomplets.");
}

}
