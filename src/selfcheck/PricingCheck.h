#pragma once

namespace CommandLineTools {
// "--test-billing": the pricing rule on eight fixed cases.
int testBilling();
}
