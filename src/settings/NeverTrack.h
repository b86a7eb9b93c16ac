#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The never-track card's lists (applications, sites, title words) without a
// window: entries keep the order they were added in and appear once each.
namespace NeverTrack {

// The list with `entry` at its end unless it holds it already (case counts).
QStringList added(QStringList list, const QString& entry);
// The list without any entry equal to `value`.
QStringList removed(QStringList list, const QString& value);
// The site a typed text names: "https://" is put before a text without a
// scheme, then the address's lower-case host without "www."; none without one.
std::optional<QString> site(const QString& typed);
// A title word: blanks and tabs trimmed at both ends, case kept; none when blank.
std::optional<QString> word(const QString& typed);
// What "Ajouter une appli" offers: the running applications not excluded yet
// and not this program, by display name ignoring case, in a stable order.
QStringList offered(const QStringList& running, const QStringList& excluded, const QString& ownId,
                    const std::function<QString(const QString&)>& appName);

}
