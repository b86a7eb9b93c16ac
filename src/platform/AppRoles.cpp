#include "platform/AppRoles.h"

#include "platform/linux/KnownApps.h"

namespace AppRoles {

std::optional<QString> role(const std::optional<QString>& appId) {
    if (!appId || appId->isEmpty())
        return std::nullopt;
    return KnownApps::role(*appId);
}

bool is(const std::optional<QString>& appId, const QString& listed) {
    return appId && (*appId == listed || role(appId) == listed);
}

}
