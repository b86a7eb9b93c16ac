#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The user's secrets (tokens, passwords), each kept under a service and a key,
// readable without a prompt once the user has logged in. On Linux the desktop's
// secret service, else a file only the user can read; tests use a fake.
// Calls are synchronous and made on the main thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The secret, none when there is none; on failure none and `error` set.
    virtual std::optional<QByteArray> read(const QString& service, const QString& key, QString* error = nullptr) = 0;
    // True when the secret is kept; on failure false and `error` set.
    virtual bool write(const QString& service, const QString& key, const QByteArray& secret,
                       QString* error = nullptr) = 0;
    virtual bool remove(const QString& service, const QString& key, QString* error = nullptr) = 0;
    // Where the secrets are kept, as the user reads it.
    virtual QString location() const = 0;

    // The store of the running program (the Linux one unless replaced).
    static SecretStore& shared();
    // Replaces the shared store; nullptr restores the program's own. Not owned.
    static void setShared(SecretStore* store);
};
