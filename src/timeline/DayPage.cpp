#include "timeline/DayPage.h"

#include "classification/DaySummarizer.h"
#include "classification/Workspace.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>

namespace DayPage {

DayRead read(Workspace& workspace, double day) {
    const ProgramCalendar calendar = Format::calendar();
    DayRead r;
    r.day = calendar.startOfDay(day);
    r.items = workspace.day(r.day);
    r.readError = workspace.readError();
    r.blocks = Insights::blocks(r.items);
    r.summary = Insights::summary(r.items, calendar);
    r.hasMaterial = !DaySummarizer::material(r.items).empty();
    return r;
}

double startOfDay(double time) { return Format::calendar().startOfDay(time); }

double shiftDay(double day, int days) {
    const ProgramCalendar calendar = Format::calendar();
    return calendar.startOfDay(calendar.addDays(calendar.startOfDay(day), days));
}

bool isToday(double day, double now) { return Format::calendar().isSameDay(day, now); }

double requestedDay(double instant) { return startOfDay(instant); }

bool eligible(const Block& block) {
    if (block.items.empty())
        return false;
    const Classified& first = block.items.front();
    return first.activity.kind == Activity::Kind::app && !first.category && !block.manual();
}

bool offersClassification(bool preference, bool modelAvailable, const std::vector<Block>& blocks) {
    return preference && modelAvailable && std::any_of(blocks.begin(), blocks.end(), eligible);
}

bool showsTip(const std::vector<Block>& blocks, bool hasProjects) { return !blocks.empty() && hasProjects; }

std::vector<const Block*> rows(const std::vector<Block>& blocks) {
    std::vector<const Block*> out;
    out.reserve(blocks.size());
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        out.push_back(&*it);
    return out;
}

bool dividerUnder(const Block& row, const std::vector<Block>& blocks) {
    return !blocks.empty() && row.id() != blocks.front().id();
}

std::vector<Figure> figures(const DayRead& read) {
    const auto value = [&](double seconds) {
        // A day read in part would give figures that look complete.
        return read.readError ? QStringLiteral("—") : Format::duration(seconds);
    };
    return {
        {QStringLiteral("clock"), QStringLiteral("vospel"), QStringLiteral(QT_TRANSLATE_NOOP("Timeline", "Actif")), value(read.summary.active)},
        {Format::currencySignSymbol(Format::currency(), true), QStringLiteral("green"), QStringLiteral(QT_TRANSLATE_NOOP("Timeline", "Facturable")),
         value(read.summary.billable)},
        {QStringLiteral("questionmark.folder"), QStringLiteral("yellow"), QStringLiteral(QT_TRANSLATE_NOOP("Timeline", "Sans projet")),
         value(read.summary.unassigned())},
    };
}

QString readNotice(const QString& error) {
    return QCoreApplication::translate("Timeline", "Cette journée n'a pu être lue qu'en partie : %1").arg(error);
}

}
