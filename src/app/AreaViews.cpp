#include "app/AreaViews.h"

#include "import/views/ImportViews.h"

namespace AreaViews {

void registerAll() {
    // One line per area, in the order the pages appear.
    ImportViews::registerViews();
}

}
