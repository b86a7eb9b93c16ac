#include "sync/SyncSetup.h"

#include "sync/CloudSync.h"
#include "sync/CouchEngine.h"
#include "sync/SyncStore.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <utility>

namespace {
SyncSetup* sharedSetup = nullptr;
}

SyncSetup::SyncSetup(Database& db) : network_(std::make_unique<QNetworkAccessManager>()) {
    account_ = CouchAccount::load(&accountError_);
    provider_ = std::make_unique<CouchProvider>(*network_, [this] { return account_; });
    store_ = std::make_unique<SyncStore>(db);
    sync_ = std::make_unique<CloudSync>(*store_, *provider_);
}

SyncSetup::~SyncSetup() {
    if (sharedSetup == this)
        sharedSetup = nullptr;
    if (CloudSync::shared() == sync_.get())
        CloudSync::setShared(nullptr);
}

SyncSetup* SyncSetup::shared() { return sharedSetup; }
void SyncSetup::setShared(SyncSetup* setup) { sharedSetup = setup; }

bool SyncSetup::saveAccount(const CouchAccount& account, QString* error) {
    CouchAccount kept = account;
    kept.server = CouchAccount::normalized(account.server);
    if (!kept.save(error))
        return false;
    const std::optional<CouchAccount> previous = std::exchange(account_, kept);
    accountError_.clear();
    // The user chose another server or account: sync stays as it was and sends every
    // row there. Otherwise (a new password or passphrase) the same sync starts again;
    // the engine still turns sync off when the server changes under it.
    if (!previous || previous->server != kept.server || previous->user != kept.user) {
        sync_->switchAccount();
    } else {
        sync_->stop();
        sync_->start();
    }
    return true;
}

bool SyncSetup::forgetAccount(QString* error) {
    if (!CouchAccount::forget(error))
        return false;
    account_.reset();
    sync_->stop();
    sync_->start();
    return true;
}
