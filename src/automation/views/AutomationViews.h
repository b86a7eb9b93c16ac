#pragma once

// The automation area's views: the agent card in the settings page, the switcher's pictures.
namespace AutomationViews {
void registerViews();
}
