#include "timeline/BlockRowModel.h"

#include "classification/Catalog.h"
#include "storage/Format.h"
#include "timeline/BlockStyle.h"

#include <QCoreApplication>
#include <QStringList>


QString BlockText::timeRange(const Block& block) {
    return QCoreApplication::translate("Timeline", "%1–%2").arg(Format::clockTime(block.start()), Format::clockTime(block.end()));
}

BlockRowModel BlockRowModel::make(const Block& block) {
    BlockRowModel m;
    m.title = BlockStyle::title(block);
    m.timeRange = BlockText::timeRange(block);
    m.duration = Format::duration(block.seconds());
    m.note = BlockStyle::note(block);
    m.manual = block.manual();
    m.accentName = BlockStyle::colourName(block);
    if (block.items.empty())
        return m;
    const Classified& first = block.items.front();
    const Activity::Kind kind = first.activity.kind;
    m.idle = kind == Activity::Kind::idle;
    if (first.category && first.project) {
        m.categoryPill = Catalog::displayName(*first.category);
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
