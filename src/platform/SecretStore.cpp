#include "platform/SecretStore.h"

#include "platform/linux/KeychainSecretStore.h"

namespace {
SecretStore* replacement = nullptr;
}

SecretStore& SecretStore::shared() {
    if (replacement)
        return *replacement;
    static KeychainSecretStore store;
    return store;
}

void SecretStore::setShared(SecretStore* store) { replacement = store; }
