#include "platform/LanguageModel.h"

#include "platform/linux/UnavailableLanguageModel.h"

namespace {
LanguageModel* replaced = nullptr;
}

LanguageModel& LanguageModel::shared() {
    if (replaced)
        return *replaced;
    static UnavailableLanguageModel system;
    return system;
}

void LanguageModel::setShared(LanguageModel* model) { replaced = model; }
