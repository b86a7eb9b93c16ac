#pragma once

// The automation area's pictures for the page renderer.
namespace AutomationViews {
void registerViews();
// The agent card of the settings page; called by registerViews().
void registerAgentCard();
}
