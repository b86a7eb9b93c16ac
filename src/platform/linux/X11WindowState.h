#pragma once

// Two window-manager conversations the floating panels need on X11, each over
// a connection of its own. Both do nothing without an X display.
namespace X11WindowState {

// Whether a compositing manager blends the windows of the default screen (it
// owns the _NET_WM_CM_S<n> selection): only then can a window draw its own
// translucent shadow.
bool compositorRunning();

// Leaves the window off the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR and
// _SKIP_PAGER): written on the window before it is mapped, asked of the window
// manager once it is.
void skipTaskbarAndPager(unsigned long window, bool mapped);

// Shows the window on every workspace: _NET_WM_STATE_STICKY and the desktop
// 0xFFFFFFFF, written before mapping and asked of the window manager after.
void showOnAllDesktops(unsigned long window, bool mapped);

}
