#include "platform/linux/LinuxCalendarStore.h"

void LinuxCalendarStore::requestAccess(std::function<void(bool granted)> done) {
    // Answered later, like a system dialog would be, so callers see one behaviour.
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
}
