#pragma once

// The automation area's pictures for the page renderer.
namespace AutomationViews {
void registerViews();
}
