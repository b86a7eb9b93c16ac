#pragma once
#include "platform/SystemEvents.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

// Sleep, lock and session changes from logind (system bus) and the session's
// screen saver (session bus). A resumption that arrives while the session is
// still locked (waking up to the lock screen, the screen turning back on
// behind it) is held back until the unlock: nothing is recorded under a lock.
class LogindSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    LogindSystemEvents(QDBusConnection system, QDBusConnection session, QObject* parent = nullptr);
    Availability availability() const override { return availability_; }
    QString sessionPath() const { return sessionPath_; }

private Q_SLOTS:
    void prepareForSleep(bool start);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);

private:
    QString findSessionPath();
    std::optional<bool> sessionProperty(const QString& name);
    bool isLocked();
    void resume(Event event);

    QDBusConnection system_;
    QDBusConnection session_;
    QString sessionPath_;
    Availability availability_;
    bool locked_ = false;
    bool active_ = true;
};
