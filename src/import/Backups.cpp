#include "import/Backups.h"

namespace Backups {

RestoreOutcome applyPendingRestore(const QString&, double) { return {}; }

}
