#include "timeline/BlockStyle.h"

#include "classification/Catalog.h"
#include "storage/Format.h"

#include <QCoreApplication>

namespace BlockStyle {

QString title(const Block& block) {
    const auto unclassified = [] { return QCoreApplication::translate("Timeline", "Non classé"); };
    if (block.items.empty())
        return unclassified();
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
    return first.category ? Catalog::displayName(*first.category) : unclassified();
}

std::optional<QString> colourName(const Block& block) {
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

bool isIdle(const Block& block) {
    return !block.items.empty() && block.items.front().activity.kind == Activity::Kind::idle;
}

std::optional<QString> note(const Block& block) {
    for (const Classified& item : block.items)
        if (item.note)
            return item.note;
    return std::nullopt;
}

std::optional<QString> projectHeading(
    const Block& block, const std::function<std::optional<QString>(std::int64_t clientID)>& clientName) {
    if (block.items.empty() || !block.items.front().project)
        return std::nullopt;
    const Project& project = *block.items.front().project;
    if (project.clientID && clientName)
        if (const auto client = clientName(*project.clientID))
            return *client + QStringLiteral(" \u203A ") + project.name;
    return project.name;
}

QString timeLine(const Block& block) {
    return QCoreApplication::translate("Timeline", "%1–%2 · %3")
        .arg(Format::clockTime(block.start()), Format::clockTime(block.end()), Format::duration(block.seconds()));
}

}
