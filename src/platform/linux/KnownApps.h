#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Linux applications that the built-in lists (browsers, calls, terminals,
// password managers, the default rules) know under another identifier. The
// Linux side is a desktop-entry id (Flatpak ids included), compared without
// case; the other side is the identifier those lists use.
namespace KnownApps {

// The known identifier of a desktop-entry id or window class; none when the
// application is not in the table.
std::optional<QString> knownId(const QString& linuxId);
// knownId() when there is one, else the id unchanged.
QString canonical(const QString& linuxId);
// Every Linux id the table maps to that identifier (lower case).
QStringList linuxIds(const QString& knownId);

}
