#pragma once
#include "platform/SecretStore.h"

#include <QHash>

// Secrets in memory, with switches that make reads or writes fail.
class FakeSecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service, const QString& key, QString* error = nullptr) override;
    bool write(const QString& service, const QString& key, const QByteArray& secret, QString* error = nullptr) override;
    bool remove(const QString& service, const QString& key, QString* error = nullptr) override;
    QString location() const override { return QStringLiteral("mémoire"); }

    QHash<QString, QByteArray> secrets;  // "service/key" → secret
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
};
