#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Linux applications and the identifiers the built-in lists (browsers, calls,
// terminals, key stores, the default rules) use. Two relations:
// - the same application packaged for Linux (Firefox ESR, Slack, Zoom): its
//   row carries the listed identifier, as on any other system;
// - an application filling the role of a listed one (Konsole a terminal,
//   Thunar the file manager, LibreOffice Writer the word processor): its row
//   keeps its own identifier and name, and the lists see it through its role.
// Linux ids are desktop-entry ids (Flatpak ids included) or window classes,
// compared without case.
namespace KnownApps {

// The listed identifier of the same application; none for any other.
std::optional<QString> knownId(const QString& linuxId);
// knownId() when there is one, else the id unchanged.
QString canonical(const QString& linuxId);
// The listed identifier whose role the application fills (a Linux id, or a
// listed identifier whose application fills another's role, as Thunderbird
// Mail's); none when it has no role.
std::optional<QString> role(const QString& appId);
// Every Linux id the table maps to that identifier, by either relation (lower case).
QStringList linuxIds(const QString& knownId);

}
