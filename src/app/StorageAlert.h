#pragma once
#include "storage/DatabaseError.h"

#include <QString>

class AppAlerts;

// The one alert of a running program whose database stopped taking writes
// (read-only, full disk) or reads as damaged: what happened, what the recorder
// does meanwhile, and where the daily backups are once there are some.
namespace StorageAlert {

// The folder of the daily backups beside the database file.
QString backupsFolder(const QString& databasePath);

// The message and the informative text for a fault.
std::pair<QString, QString> texts(const DatabaseError& error, const QString& backupsFolder);

void show(AppAlerts& alerts, const DatabaseError& error, const QString& backupsFolder);

}
