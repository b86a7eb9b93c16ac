#include "platform/SystemEvents.h"

bool SystemEvents::suspends(Event event) {
    switch (event) {
    case Event::willSleep:
    case Event::screensDidSleep:
    case Event::sessionDidResignActive:
    case Event::screenLocked:
        return true;
    case Event::didWake:
    case Event::screensDidWake:
    case Event::sessionDidBecomeActive:
    case Event::screenUnlocked:
        return false;
    }
    return false;
}

QString SystemEvents::reason(Event event) {
    switch (event) {
    case Event::willSleep: return QStringLiteral("sleep");
    case Event::didWake: return QStringLiteral("wake");
    case Event::screensDidSleep: return QStringLiteral("screensSleep");
    case Event::screensDidWake: return QStringLiteral("screensWake");
    case Event::sessionDidResignActive: return QStringLiteral("sessionInactive");
    case Event::sessionDidBecomeActive: return QStringLiteral("sessionActive");
    case Event::screenLocked: return QStringLiteral("locked");
    case Event::screenUnlocked: return QStringLiteral("unlocked");
    }
    return {};
}
