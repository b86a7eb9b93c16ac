#pragma once

namespace CommandLineTools {
// "--bench": times the page reads over a synthetic history of 9 000 activities,
// cold and with the past days cached, and checks three properties of the day
// cache. Status 0, or 1 with "base impossible" when its database cannot be opened.
int bench();
}
