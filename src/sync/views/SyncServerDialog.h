#pragma once
#include "sync/CouchAccount.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class KitLabel;

// The server account, in a small window-modal dialog: address, user, password
// and the sync passphrase (typed again on every computer, never shown again).
class SyncServerDialog final : public QDialog {
    Q_OBJECT
public:
    SyncServerDialog(const std::optional<CouchAccount>& current, QWidget* parent = nullptr);
    // Keeps the account; false and the reason when it could not.
    void setOnSave(std::function<bool(const CouchAccount&, QString*)> save) { save_ = std::move(save); }
    // The account typed, or why it cannot be kept.
    std::optional<CouchAccount> typed(QString* problem) const;
    void submit();

private:
    QLineEdit* server_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* passphrase_;
    KitLabel* problem_;
    std::function<bool(const CouchAccount&, QString*)> save_;
};
