#pragma once
#include "platform/Availability.h"

#include <QProcessEnvironment>

// Which window system this session runs, from its environment. XWayland also
// sets DISPLAY, so the Wayland markers are looked at first.
struct DisplaySession {
    enum class Kind { x11, wayland, none };
    Kind kind = Kind::none;
    QString display;  // DISPLAY, for X11
    QString waylandDisplay;  // WAYLAND_DISPLAY (empty: the default socket)
    QString desktop;  // XDG_CURRENT_DESKTOP, to name the desktop in messages

    static DisplaySession detect(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // Why capture cannot work here (empty for X11). Under Wayland: why, when
    // the desktop offers none of the ways the front window can be read.
    Availability availability() const;
    // The same under Wayland, saying whether the desktop gives idle time (cage
    // does, without listing its windows).
    Availability waylandWithoutWindows(bool givesIdle) const;
};
