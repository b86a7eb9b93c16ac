#pragma once
#include <QWidget>
#include <functional>
#include <optional>

class CloudSync;
class KitLabel;
class SoftButton;
class StatusDot;
class Switch;
class SyncSetup;

// The sync card of the settings page's data group: the switch, the state with
// the changes waiting, the other computers, an exchange now, the deletion of the
// server's copy, the server account, and what travels and how. Its failures
// show on its own line. Without a driver (no database) only the state and the
// explanation show.
class SyncSettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit SyncSettingsSection(SyncSetup* setup, QWidget* parent = nullptr);

    // "À jour, …": "à l'instant" under a minute, then minutes, hours, the date.
    static QString relative(double date, double now);
    static QString devicesText(std::int64_t others);
    static QString pendingText(std::int64_t pending);
    // The state line while a send runs, with what it has left.
    static QString sendingText(std::int64_t left);
    // The state line's dot (none: grey) and text; `derivingKey` while the sync
    // key is being worked out from the passphrase.
    static std::pair<std::optional<bool>, QString> stateLine(const CloudSync* sync, bool derivingKey = false);

    // The actions, as the controls run them; public for the tests.
    void setEnabledByUser(bool on);
    void deleteConfirmed();
    const QString& error() const { return error_; }

private:
    void refresh();
    void askDelete();
    void editServer();

    SyncSetup* setup_;
    Switch* toggle_ = nullptr;
    StatusDot* state_ = nullptr;
    KitLabel* pending_ = nullptr;
    KitLabel* devices_ = nullptr;
    QWidget* actions_ = nullptr;
    SoftButton* syncNow_ = nullptr;
    SoftButton* remove_ = nullptr;
    SoftButton* server_ = nullptr;
    KitLabel* account_ = nullptr;
    KitLabel* error_Label_ = nullptr;
    QString error_;
};
