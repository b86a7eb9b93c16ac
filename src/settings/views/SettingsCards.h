#pragma once
#include "app/ShellServices.h"

#include <functional>

class QWidget;

// The places of the settings page that other areas fill: the backups card and
// the import button (data group), the sync card and the agent card. A place
// stays empty until its area registers a builder.
namespace SettingsCards {
enum class Slot { backups, importButton, sync, agent };
using Builder = std::function<QWidget*(const ShellServices&)>;
void registerCard(Slot slot, Builder builder);
bool isRegistered(Slot slot);
// A new widget for that place, or nullptr while no area fills it.
QWidget* build(Slot slot, const ShellServices& services);
}
