#pragma once
#include "platform/Availability.h"

// Seconds since the user last touched the keyboard or the pointer.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // 0 where it cannot be read, so an unreadable source never invents absence.
    virtual double secondsSinceLastInput() = 0;
    virtual Availability availability() const = 0;
};
