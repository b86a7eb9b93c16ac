#include "app/AreaViews.h"

#include "automation/views/AutomationViews.h"
#include "reports/views/ReportsViews.h"
#include "import/views/ImportViews.h"
#include "settings/views/SettingsView.h"
#include "sync/views/SyncViews.h"

namespace AreaViews {

void registerAll() {
    // One line per area, in the order the pages appear.
    AutomationViews::registerViews();
    ReportsViews::registerViews();
    ImportViews::registerViews();
    SettingsViews::registerViews();
    SyncViews::registerViews();
}

}
