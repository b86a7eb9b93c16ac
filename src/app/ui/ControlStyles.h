#pragma once
#include <QString>

// The kit's look for Qt's stock controls (entries, pickers, number fields and
// push buttons), so they sit among the kit's own controls without standing out:
// rounded filled entries with a ring in the accent colour while they hold the
// keyboard, and push buttons in the shape of the kit's soft buttons. One
// application style sheet per appearance, set with the palette.
namespace ControlStyles {
QString sheet(bool dark);
}
