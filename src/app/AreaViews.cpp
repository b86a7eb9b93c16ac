#include "app/AreaViews.h"

#include "reports/views/ReportsViews.h"

namespace AreaViews {

void registerAll() {
    // One line per area, in the order the pages appear.
    ReportsViews::registerViews();
}

}
