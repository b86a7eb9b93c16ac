#include "sync/SyncSetup.h"

#include "sync/CloudSync.h"
#include "sync/CouchEngine.h"
#include "sync/SyncStore.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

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
    account_ = kept;
    accountError_.clear();
    // The running engine holds the former account; a new one finds out whether the
    // server or the user changed (then sync goes off rather than upload elsewhere).
    if (sync_->isRunning()) {
        sync_->stop();
        sync_->start();
    } else {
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
