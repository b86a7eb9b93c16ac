#pragma once
#include <QString>

// The kit's look for Qt's stock controls (entries, pickers, number fields, check
// boxes and push buttons), so they sit among the kit's own controls without
// standing out: rounded filled entries with a ring in the accent colour while
// they hold the keyboard, check boxes outlined in the secondary text colour so an
// empty box shows in both appearances, pickers whose text and arrow each have
// their room, and push buttons in the shape of the kit's soft buttons. One
// application style sheet per appearance, set with the palette.
namespace ControlStyles {
QString sheet(bool dark);
}
