#pragma once

namespace CommandLineTools {
// "--test-holidays": the built-in public holidays of the eight countries, the
// working days of one month each, and the soundness of every list of 2020-2035.
int testHolidays();
}
