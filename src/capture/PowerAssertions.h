#pragma once
#include <QHash>
#include <QSet>
#include <QString>

class Platform;

// The applications keeping the display awake, and which of them are calls.
namespace PowerAssertions {

// Call and meeting applications by identifier, with their display names.
const QHash<QString, QString>& callApps();

// Empty when the system offers no list or it cannot be read.
QSet<QString> appsKeepingDisplayAwake();
QSet<QString> appsKeepingDisplayAwake(Platform& platform);

}
