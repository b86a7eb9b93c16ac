#pragma once
#include "platform/Availability.h"

#include <QObject>
#include <QString>

// Sleep, screen, session and lock changes that stop or restart recording.
class SystemEvents : public QObject {
    Q_OBJECT
public:
    enum class Event {
        willSleep,
        didWake,
        screensDidSleep,
        screensDidWake,
        sessionDidResignActive,
        sessionDidBecomeActive,
        screenLocked,
        screenUnlocked,
    };
    Q_ENUM(Event)

    using QObject::QObject;
    ~SystemEvents() override = default;

    virtual Availability availability() const = 0;

    // True for the events after which nothing may be recorded.
    static bool suspends(Event event);
    // The short name written in the log as the reason of a suspension or resumption.
    static QString reason(Event event);

Q_SIGNALS:
    void occurred(SystemEvents::Event event);
};
