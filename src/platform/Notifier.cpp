#include "platform/Notifier.h"

#include "platform/linux/DBusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <memory>

namespace {
Notifier* replaced = nullptr;

std::unique_ptr<Notifier>& desktopNotifier() {
    static std::unique_ptr<Notifier> notifier;
    return notifier;
}

// The bus connection ends with the application object, while Qt's D-Bus
// machinery still exists.
void releaseDesktopNotifier() { desktopNotifier().reset(); }
}

Notifier& Notifier::shared() {
    if (replaced)
        return *replaced;
    std::unique_ptr<Notifier>& notifier = desktopNotifier();
    if (!notifier) {
        notifier = std::make_unique<DBusNotifier>(QDBusConnection::sessionBus());
        qAddPostRoutine(releaseDesktopNotifier);
    }
    return *notifier;
}

void Notifier::setShared(Notifier* notifier) { replaced = notifier; }
