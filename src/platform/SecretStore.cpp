#include "platform/SecretStore.h"

#include "platform/linux/SecretServiceStore.h"

namespace {
SecretStore* replacement = nullptr;
}

SecretStore& SecretStore::shared() {
    if (replacement)
        return *replacement;
    static SecretServiceStore store;
    return store;
}

void SecretStore::setShared(SecretStore* store) { replacement = store; }
