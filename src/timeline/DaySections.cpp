#include "timeline/DaySections.h"
#include "timeline/BlockStyle.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "timeline/BlockRowModel.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>


namespace EventRows {

double reference(const std::optional<Activity>& current, double now) { return current ? current->start : now; }

Row row(const CalendarSource::Event& event, const QList<CalendarSource::Event>& events, bool hasProjects,
        double reference) {
    Row r;
    r.timeRange = QCoreApplication::translate("Timeline", "%1–%2").arg(Format::clockTime(event.start), Format::clockTime(event.end));
    r.duration = Format::duration(event.end - event.start);
    const bool over = !(event.end > reference);
    r.countable = hasProjects && over;
    if (!over)
        r.tooltip = QCoreApplication::translate("Timeline", "Disponible à la fin du rendez-vous");
    r.divider = events.isEmpty() || event.id != events.last().id;
    return r;
}

std::vector<Choice> choices(const std::vector<Project>& projects, const std::vector<Client>& clients) {
    std::vector<Choice> out;
    for (const Project& p : projects) {
        if (p.archived)
            continue;
        QString text = p.name;
        if (p.clientID)
            for (const Client& c : clients)
                if (c.id == *p.clientID) {
                    text = c.name + QStringLiteral(" › ") + p.name;
                    break;
                }
        out.push_back({p.id, text});
    }
    return out;
}

bool count(Workspace& workspace, const CalendarSource::Event& event, std::int64_t project) {
    return workspace.countEvent(event.start, event.end, event.title, project);
}

}

ManualTimeForm ManualTimeForm::initial(double day, double now) {
    const ProgramCalendar calendar = Format::calendar();
    ManualTimeForm f;
    f.label = QCoreApplication::translate("Timeline", "Appel client");
    f.end = calendar.isSameDay(day, now) ? now : calendar.atTime(calendar.startOfDay(day), 12, 0, 0);
    f.start = f.end - 3600;
    return f;
}

QString ManualTimeForm::status() const {
    return valid() ? Format::duration(end - start) : QCoreApplication::translate("Timeline", "La fin doit suivre le début");
}

QString ManualTimeForm::description() const { return label.isEmpty() ? QCoreApplication::translate("Timeline", "Hors ordinateur") : label; }

std::vector<std::pair<std::optional<std::int64_t>, QString>> ManualTimeForm::projectEntries(
    const std::vector<Project>& projects) {
    std::vector<std::pair<std::optional<std::int64_t>, QString>> out{{std::nullopt, QCoreApplication::translate("Timeline", "Aucun")}};
    for (const Project& p : projects)
        if (!p.archived)
            out.emplace_back(p.id, p.name);
    return out;
}

std::optional<QString> ManualTimeForm::add(Workspace& workspace) const {
    if (!valid())
        return QCoreApplication::translate("Timeline", "La fin doit suivre le début");
    if (workspace.addManual(start, end, description(), project))
        return std::nullopt;
    // Taken out of the workspace so the main window does not show it a second time.
    const QString error = workspace.writeError().value_or(QCoreApplication::translate("Timeline", "Aucune base de données n'est ouverte."));
    workspace.setWriteError(std::nullopt);
    return error;
}

namespace NoteForm {

QString initialText(const Block& block) { return BlockStyle::note(block).value_or(QString()); }

bool hasNote(const Block& block) { return BlockStyle::note(block).has_value(); }

QString description(const Block& block) {
    return QCoreApplication::translate("Timeline", "%1 · %2 · %3")
        .arg(BlockStyle::title(block), BlockText::timeRange(block), Format::duration(block.seconds()));
}

std::optional<QString> save(Catalog& catalog, const Block& block, const std::optional<QString>& note) {
    if (catalog.setNote(block.activityIDs(), note))
        return std::nullopt;
    const QString error = catalog.writeError().value_or(QCoreApplication::translate("Timeline", "Aucune base de données n'est ouverte."));
    catalog.setWriteError(std::nullopt);
    return error;
}

}

namespace FeedRows {

QString timeRange(const Activity& a) { return QCoreApplication::translate("Timeline", "%1 → %2").arg(Format::time(a.start), Format::time(a.end)); }

bool pillIsLavender(const Activity& a) { return a.kind != Activity::Kind::app; }

QString pill(const Activity& a) { return a.kind == Activity::Kind::app ? a.appName : a.label(); }

QString detail(const Activity& a) {
    QStringList parts;
    if (a.domain)
        parts.append(*a.domain);
    if (a.title)
        parts.append(*a.title);
    return parts.join(QStringLiteral(" — "));
}

QString length(const Activity& a) {
    const double d = a.end - a.start;
    if (!(d >= 60)) {
        const double whole = std::trunc(std::max(d, 0.0));
        return QCoreApplication::translate("Timeline", "%1 s").arg(qint64(std::isfinite(whole) ? whole : 0));
    }
    return Format::duration(d);
}

QString count(std::size_t activities) { return QCoreApplication::translate("Timeline", "%1 dernières activités").arg(qint64(activities)); }

}
