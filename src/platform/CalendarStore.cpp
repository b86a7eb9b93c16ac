#include "platform/CalendarStore.h"

#include "platform/linux/LinuxCalendarStore.h"

namespace {
CalendarStore* replaced = nullptr;
}

CalendarStore& CalendarStore::shared() {
    if (replaced)
        return *replaced;
    static LinuxCalendarStore system;
    return system;
}

void CalendarStore::setShared(CalendarStore* store) { replaced = store; }
