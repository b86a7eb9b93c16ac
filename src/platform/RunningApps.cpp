#include "platform/RunningApps.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

std::vector<RunningApp> RunningApps::ordered(std::vector<RunningApp> apps) {
    std::vector<RunningApp> unique;
    QSet<QString> seen;
    for (RunningApp& app : apps) {
        if (app.identifier.isEmpty() || seen.contains(app.identifier))
            continue;
        seen.insert(app.identifier);
        if (app.name.trimmed().isEmpty())
            app.name = app.identifier;
        unique.push_back(std::move(app));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(unique.begin(), unique.end(), [&](const RunningApp& a, const RunningApp& b) {
        const int byName = collator.compare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.identifier < b.identifier;
    });
    return unique;
}
