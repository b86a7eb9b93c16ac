#pragma once
#include <QString>
#include <optional>

// The user's own CouchDB server: where it is, who signs in, and the sync
// passphrase the sync key comes from. Kept as one secret (never in the
// preferences, never in the log).
struct CouchAccount {
    QString server;  // "https://host[:port][/path]", without a trailing slash
    QString user;
    QString password;
    QString passphrase;

    bool operator==(const CouchAccount&) const = default;

    // The address as stored: trimmed, without trailing slashes.
    static QString normalized(const QString& address);
    // Why the address cannot be used (https is required except on this computer's
    // loopback address); none when it can.
    static std::optional<QString> addressProblem(const QString& address);

    // The saved account; none without one. A store that cannot be read sets `error`.
    static std::optional<CouchAccount> load(QString* error = nullptr);
    bool save(QString* error = nullptr) const;
    static bool forget(QString* error = nullptr);
};
