#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The desktop's notifications: one alert shown at once, with a title and a body.
// Callers decide whether the running program may post at all (AppIdentity::isOwn()).
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks permission to show alerts with sound; `done` runs later on the
    // caller's thread with the answer.
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // Shows a notification at once. A later one with the same `id` replaces it
    // when the first is still on screen or in the list.
    virtual void post(const QString& id, const QString& title, const QString& body) = 0;

    // The notifier of the running program (the desktop's unless replaced).
    static Notifier& shared();
    // Replaces the shared notifier; nullptr restores the desktop's. Not owned.
    static void setShared(Notifier* notifier);
};
