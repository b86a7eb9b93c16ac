#pragma once
#include "platform/SecretStore.h"

// Secrets in files of a folder only the user can enter (0700), each file
// readable and writable by the user alone (0600), written whole or not at all.
// The fallback where the desktop offers no secret service.
class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(QString folder);

    std::optional<QByteArray> read(const QString& service, const QString& key, QString* error = nullptr) override;
    bool write(const QString& service, const QString& key, const QByteArray& secret, QString* error = nullptr) override;
    bool remove(const QString& service, const QString& key, QString* error = nullptr) override;
    QString location() const override;

    QString path(const QString& service, const QString& key) const;
    // The program's folder: secrets/ in its configuration folder.
    static QString defaultFolder();

private:
    QString folder_;
};
