#pragma once
#include "sync/CouchAccount.h"

#include <QString>
#include <memory>
#include <optional>

class CloudSync;
class CouchProvider;
class Database;
class QNetworkAccessManager;
class SyncStore;

// The program's sync over the user's own CouchDB server: the network access,
// the account (read once from the secret store, replaced from the card), the
// engine provider, the sync store and the driver, made once the database opened.
class SyncSetup {
public:
    explicit SyncSetup(Database& db);
    ~SyncSetup();

    static SyncSetup* shared();
    static void setShared(SyncSetup* setup);

    CloudSync& sync() { return *sync_; }
    SyncStore& store() { return *store_; }
    CouchProvider& provider() { return *provider_; }

    const std::optional<CouchAccount>& account() const { return account_; }
    // Why the saved account could not be read, if it could not.
    const QString& accountError() const { return accountError_; }
    // Keeps the account in the secret store; a running sync starts again with it.
    bool saveAccount(const CouchAccount& account, QString* error);
    bool forgetAccount(QString* error);

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    std::optional<CouchAccount> account_;
    QString accountError_;
    std::unique_ptr<CouchProvider> provider_;
    std::unique_ptr<SyncStore> store_;
    std::unique_ptr<CloudSync> sync_;
};
