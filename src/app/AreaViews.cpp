#include "app/AreaViews.h"

#include "automation/views/AutomationViews.h"
#include "reports/views/ReportsViews.h"
#include "import/views/ImportViews.h"
#include "projects/views/ProjectsViews.h"
#include "projects/views/SidebarViews.h"
#include "settings/views/SettingsView.h"
#include "timeline/views/DashboardViews.h"
#include "timeline/views/DayViews.h"
#include "sync/views/SyncViews.h"

namespace AreaViews {

void registerAll() {
    // One line per area, in the order the pages appear.
    AutomationViews::registerViews();
    ReportsViews::registerViews();
    ImportViews::registerViews();
    ProjectsViews::registerViews();
    SidebarViews::registerViews();
    SettingsViews::registerViews();
    DashboardViews::registerViews();
    DayViews::registerViews();
    SyncViews::registerViews();
}

}
