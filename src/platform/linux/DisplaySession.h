#pragma once
#include "platform/Availability.h"

#include <QProcessEnvironment>

// Which window system this session runs, from its environment. XWayland also
// sets DISPLAY, so the Wayland markers are looked at first.
struct DisplaySession {
    enum class Kind { x11, wayland, none };
    Kind kind = Kind::none;
    QString display;  // DISPLAY, for X11

    static DisplaySession detect(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // Why capture cannot work here (empty for X11).
    Availability availability() const;
};
