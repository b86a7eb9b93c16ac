#include "platform/AppRoles.h"

#include "platform/linux/KnownApps.h"

namespace AppRoles {

std::optional<QString> role(const std::optional<QString>& appId) {
    if (!appId || appId->isEmpty())
        return std::nullopt;
    // Scoring the rules asks for one application's role once per rule: the last
    // answer of this thread is kept.
    thread_local QString lastId;
    thread_local std::optional<QString> lastRole;
    if (lastId.isEmpty() || lastId != *appId) {
        lastRole = KnownApps::role(*appId);
        lastId = *appId;
    }
    return lastRole;
}

bool is(const std::optional<QString>& appId, const QString& listed) {
    return appId && (*appId == listed || role(appId) == listed);
}

}
