#pragma once
#include "storage/DatabaseError.h"

#include <QString>
#include <optional>
#include <utility>

class AppAlerts;

// The one notice of a running program whose database stopped taking writes
// (read-only, full disk) or reads as damaged: what happened, what the recorder
// does meanwhile, and where the daily backups are once there are some. It blocks
// neither the tray nor the windows, and goes once writes pass again.
class StorageAlert {
public:
    StorageAlert(AppAlerts& alerts, QString databasePath);

    // A lasting fault, told by the database once per kind until it ends.
    void fault(const DatabaseError& error);
    // Writes pass again: the notice of a full disk or a read-only file goes; one
    // about damage stays, since a write says nothing of the damaged pages.
    void recovered();

    // The message and the informative text for a fault.
    static std::pair<QString, QString> texts(const DatabaseError& error, const QString& backupsFolder);

private:
    AppAlerts& alerts_;
    QString databasePath_;
    std::optional<DatabaseError::Fault> shown_;
};
