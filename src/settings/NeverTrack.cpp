#include "settings/NeverTrack.h"

#include "classification/KnownBrowsers.h"
#include "classification/Rule.h"
#include "settings/AppNames.h"
#include "storage/Format.h"

#include <algorithm>

namespace NeverTrack {

QStringList added(QStringList list, const QString& entry) {
    if (!list.contains(entry))
        list.append(entry);
    return list;
}

QStringList removed(QStringList list, const QString& value) {
    list.removeAll(value);
    return list;
}

std::optional<QString> site(const QString& typed) {
    const QString address = typed.contains(QStringLiteral("://")) ? typed : QStringLiteral("https://") + typed;
    const std::optional<QString> host = BrowserInspector::host(address);
    if (!host || host->isEmpty())
        return std::nullopt;
    return host;
}

std::optional<QString> word(const QString& typed) {
    const QString trimmed = Rule::trimSpaces(typed);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QStringList offered(const QStringList& running, const QStringList& excluded, const QString& ownId,
                    const std::function<QString(const QString&)>& appName) {
    QStringList ids;
    for (const QString& id : running)
        if (!id.isEmpty() && !excluded.contains(id) && (ownId.isEmpty() || id != ownId))
            ids.append(id);
    return sortedByName(ids, appName);
}

}
