#pragma once
#include <QString>
#include <optional>

// Applications of this desktop that fill the role of an application the
// built-in lists name (a terminal, the file manager, a word processor, a key
// store): their rows keep their own identifier, and those lists and the
// default rules see them through that role.
namespace AppRoles {

// The listed identifier whose role the application fills; none when it fills
// none (or is listed under its own identifier).
std::optional<QString> role(const std::optional<QString>& appId);
// Whether the application is `listed` itself or fills its role.
bool is(const std::optional<QString>& appId, const QString& listed);

}
