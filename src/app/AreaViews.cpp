#include "app/AreaViews.h"

namespace AreaViews {

void registerAll() {
    // One line per area, in the order the pages appear.
}

}
