#pragma once
#include "platform/HotKey.h"
#include "platform/KeyRepeat.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The quick switcher's key through the desktop portal's global shortcuts, where a
// Wayland desktop offers them: a session is created, the shortcut bound (the
// desktop may ask the user to confirm or change the keys), and each activation
// calls back, once for a held key where the desktop reports the key's release
// (a deactivation). Not every desktop does, so the key is never reported as held
// nor released. Every call is asynchronous; nothing waits on the portal but the
// first check that it offers global shortcuts at all.
class PortalHotKey final : public QObject, public HotKey {
    Q_OBJECT
public:
    static constexpr const char* shortcutID = "quick-switcher";

    explicit PortalHotKey(QDBusConnection bus, QObject* parent = nullptr);
    ~PortalHotKey() override;

    // Whether the portal on this bus offers global shortcuts.
    static bool offered(QDBusConnection bus);

    bool registerKey(std::function<void()> pressed, std::function<void()> released) override;
    void unregisterKey() override;
    Availability availability() const override { return availability_; }
    bool isHeld() const override { return false; }

    // The session once the portal made it (tests).
    QString sessionHandle() const { return session_; }

private Q_SLOTS:
    void onCreated(uint response, const QVariantMap& results);
    void onBound(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                     const QVariantMap& options);
    void onDeactivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                       const QVariantMap& options);

private:
    bool isOurs(const QDBusObjectPath& session, const QString& shortcut) const;
    QString requestPath(const QString& token) const;
    void expectResponse(const QString& token, const char* slot);
    void fail(const QString& why);

    QDBusConnection bus_;
    std::function<void()> pressed_;
    Availability availability_ = Availability::yes();
    QString session_;
    QString pendingRequest_;
    int tokenCounter_ = 0;
    KeyRepeat repeat_;
};
