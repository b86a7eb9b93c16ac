#pragma once
#include <QWidget>

// What Qt does not say to an X11 window manager: keep a floating panel out of the
// taskbar and the window switcher, and whether a compositor draws translucent
// windows (without one their transparent parts come out black). Does nothing
// outside X11.
namespace X11Window {
// Before the window is first shown.
void skipTaskbar(QWidget* window);
bool compositing();
}
