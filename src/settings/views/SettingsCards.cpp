#include "settings/views/SettingsCards.h"

#include <QMap>

namespace SettingsCards {
namespace {
QMap<Slot, Builder>& builders() {
    static QMap<Slot, Builder> map;
    return map;
}
}

void registerCard(Slot slot, Builder builder) { builders()[slot] = std::move(builder); }

bool isRegistered(Slot slot) { return builders().contains(slot); }

QWidget* build(Slot slot, const ShellServices& services) {
    const auto it = builders().constFind(slot);
    return it == builders().constEnd() ? nullptr : (*it)(services);
}
}
