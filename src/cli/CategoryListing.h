#pragma once

namespace CategoryListing {
// "--categories": the stored category names, then the currency and the holiday
// country. A database that cannot be opened is reported on standard error with status 1.
int run();
}
