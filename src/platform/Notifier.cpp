#include "platform/Notifier.h"

#include "platform/linux/DBusNotifier.h"

#include <QDBusConnection>

namespace {
Notifier* replaced = nullptr;
}

Notifier& Notifier::shared() {
    if (replaced)
        return *replaced;
    static DBusNotifier desktop(QDBusConnection::sessionBus());
    return desktop;
}

void Notifier::setShared(Notifier* notifier) { replaced = notifier; }
