#include "import/LegacyMigration.h"

namespace LegacyMigration {

void runIfNeeded() {}

}
