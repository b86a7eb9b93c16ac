#pragma once
#include "platform/linux/DocumentMatch.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The documents the desktop records as recently used: the freedesktop list
// ("recently-used.xbel", written by GTK and Qt applications and LibreOffice)
// and LibreOffice's own history. Only local files are kept.
namespace RecentDocuments {

// The bookmarks of a recently-used.xbel, with their latest moment of use.
std::vector<DocumentMatch::Recent> parseXbel(const QByteArray& xml);
// LibreOffice's recent documents from its registrymodifications.xcu; the
// first of its list was used at `writtenAt` (when the file was written), each
// next one a second earlier, so that the order survives a merge with other lists.
std::vector<DocumentMatch::Recent> parseOfficeHistory(const QByteArray& xml, double writtenAt);

// Where these lists are, given the user's data and settings folders.
QString xbelPath(const QString& dataHome);
QString officeHistoryPath(const QString& configHome);

}
