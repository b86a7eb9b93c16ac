#include "selfcheck/CoreTools.h"

#include "storage/CommandLineTools.h"

namespace CoreTools {

void registerAll() {
    using namespace CommandLineTools;
    registerTool(QStringLiteral("--migrate"), [](const QStringList&) { return migrateReport(); });
}

}
