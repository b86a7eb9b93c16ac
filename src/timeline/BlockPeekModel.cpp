#include "timeline/BlockPeekModel.h"

#include <QHash>
#include <algorithm>

namespace BlockPeekModel {

namespace {
// Spaces, tabs and the other Unicode space separators; line breaks stay.
bool horizontalSpace(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString trimmedHorizontally(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && horizontalSpace(text.at(from)))
        ++from;
    while (to > from && horizontalSpace(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}
}

Content content(const Block& block) {
    if (block.items.empty())
        return Content::details;
    switch (block.items.front().activity.kind) {
    case Activity::Kind::privateTime:
        return Content::hidden;
    case Activity::Kind::idle:
        return Content::idle;
    default:
        return Content::details;
    }
}

QStringList titles(const Block& block) {
    // First-seen order breaks ties, so equal totals keep a stable order between redraws.
    std::vector<std::pair<QString, double>> totals;
    QHash<QString, std::size_t> index;
    for (const Classified& item : block.items) {
        if (!item.activity.title)
            continue;
        const QString title = trimmedHorizontally(*item.activity.title);
        if (title.isEmpty() || title == item.activity.appName)
            continue;
        const auto it = index.constFind(title);
        if (it == index.constEnd()) {
            index.insert(title, totals.size());
            totals.emplace_back(title, Insights::seconds(item));
        } else {
            totals[*it].second += Insights::seconds(item);
        }
    }
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList out;
    for (std::size_t i = 0; i < totals.size() && i < maxTitles; ++i)
        out << totals[i].first;
    return out;
}

std::vector<LabelTotal> labels(const Block& block) {
    std::vector<LabelTotal> all = block.labels();
    if (all.size() > maxLabels)
        all.resize(maxLabels);
    return all;
}

}
