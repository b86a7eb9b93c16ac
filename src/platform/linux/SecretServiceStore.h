#pragma once
#include "platform/SecretStore.h"
#include "platform/linux/FileSecretStore.h"

// The desktop's secret service (GNOME Keyring, KWallet, through QtKeychain),
// with a user-only file as fallback when no secret service answers. A secret
// written to the secret service takes the place of its file copy.
class SecretServiceStore final : public SecretStore {
public:
    SecretServiceStore();

    std::optional<QByteArray> read(const QString& service, const QString& key, QString* error = nullptr) override;
    bool write(const QString& service, const QString& key, const QByteArray& secret, QString* error = nullptr) override;
    bool remove(const QString& service, const QString& key, QString* error = nullptr) override;
    // The secret service, or the file once the secret service failed.
    QString location() const override;

    // How long one call to the secret service may take before the file is used.
    static constexpr int timeoutMs = 5000;

private:
    FileSecretStore file_;
    bool usingFile_ = false;
};
