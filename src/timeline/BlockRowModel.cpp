#include "timeline/BlockRowModel.h"

#include "storage/Format.h"

#include <QCoreApplication>
#include <QStringList>


QString BlockText::timeRange(const Block& block) {
    return QCoreApplication::translate("Timeline", "%1–%2").arg(Format::clockTime(block.start()), Format::clockTime(block.end()));
}

std::optional<QString> BlockText::note(const Block& block) {
    for (const Classified& item : block.items)
        if (item.note)
            return item.note;
    return std::nullopt;
}

QString BlockText::title(const Block& block) {
    if (block.items.empty())
        return QCoreApplication::translate("Timeline", "Non classé");
    const Classified& first = block.items.front();
    switch (first.activity.kind) {
    case Activity::Kind::idle:
        return QCoreApplication::translate("Timeline", "Inactif");
    case Activity::Kind::privateTime:
        return QCoreApplication::translate("Timeline", "Privé");
    case Activity::Kind::manual:
        return first.project ? first.project->name : first.activity.appName;
    case Activity::Kind::app:
        break;
    }
    if (first.project)
        return first.project->name;
    if (first.category)
        return first.category->name;
    return QCoreApplication::translate("Timeline", "Non classé");
}

std::optional<QString> BlockText::accentName(const Block& block) {
    if (block.items.empty())
        return std::nullopt;
    const Classified& first = block.items.front();
    if (first.activity.kind == Activity::Kind::idle)
        return QStringLiteral("lavender");
    if (first.project)
        return first.project->color;
    if (first.category)
        return first.category->color;
    return std::nullopt;
}

BlockRowModel BlockRowModel::make(const Block& block) {
    BlockRowModel m;
    m.title = BlockText::title(block);
    m.timeRange = BlockText::timeRange(block);
    m.duration = Format::duration(block.seconds());
    m.note = BlockText::note(block);
    m.manual = block.manual();
    m.accentName = BlockText::accentName(block);
    if (block.items.empty())
        return m;
    const Classified& first = block.items.front();
    const Activity::Kind kind = first.activity.kind;
    m.idle = kind == Activity::Kind::idle;
    if (first.category && first.project) {
        m.categoryPill = first.category->name;
        m.categoryColor = first.category->color;
    }
    m.billable = first.project && first.project->billable;
    if (kind != Activity::Kind::idle && kind != Activity::Kind::privateTime) {
        QStringList parts;
        const std::vector<LabelTotal> labels = block.labels();
        for (std::size_t i = 0; i < labels.size() && i < 4; ++i)
            parts.append(labels[i].label + QLatin1Char(' ') + Format::duration(labels[i].seconds));
        m.labelsLine = parts.join(QStringLiteral(" · "));
    }
    return m;
}
