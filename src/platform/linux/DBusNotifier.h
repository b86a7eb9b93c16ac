#pragma once
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QHash>

// Notifications through the desktop's org.freedesktop.Notifications service.
// The server numbers its notifications itself: the number it gave for an
// identifier is passed back as `replaces_id`, so a repeated identifier replaces
// the earlier notification instead of adding one.
class DBusNotifier final : public Notifier {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";

    explicit DBusNotifier(QDBusConnection bus, QObject* parent = nullptr);

    // The desktop asks nothing: granted whenever the session bus is reachable.
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void post(const QString& id, const QString& title, const QString& body) override;

    // The server's number for an identifier still shown, or 0.
    uint serverID(const QString& id) const { return shown_.value(id, 0); }

    // Escapes what a server that reads markup would take for tags or entities.
    static QString escapedBody(const QString& body);

private Q_SLOTS:
    void onClosed(uint serverID, uint reason);

private:
    QDBusConnection bus_;
    QHash<QString, uint> shown_;
    // Servers that do not announce "body-markup" show the body as it is.
    bool markup_ = true;
};
