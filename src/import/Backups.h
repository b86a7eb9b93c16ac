#pragma once
#include <QString>

// Daily backups and restore at the next launch.
namespace Backups {

struct RestoreOutcome {
    enum class Kind { nothingPending, restored, failed } kind = Kind::nothingPending;
    QString message;
};

// Carries out a restore request found beside the database, before the file is
// opened. Never throws.
RestoreOutcome applyPendingRestore(const QString& databasePath, double now);

}
