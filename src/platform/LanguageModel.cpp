#include "platform/LanguageModel.h"

#include "platform/linux/LocalServerLanguageModel.h"

#include <QTimer>

namespace {
LanguageModel* replaced = nullptr;
}

LanguageModel& LanguageModel::shared() {
    if (replaced)
        return *replaced;
    // Never destroyed: its network access must not outlive the application object
    // in a static destructor.
    static auto* system = new LocalServerLanguageModel();
    return *system;
}

void LanguageModel::refresh() {
    // Nothing to look for: the state is always the one given.
    QTimer::singleShot(0, this, &LanguageModel::changed);
}

void LanguageModel::setShared(LanguageModel* model) { replaced = model; }
