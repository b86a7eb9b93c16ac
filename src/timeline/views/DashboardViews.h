#pragma once

// The dashboard page and the active-project block of the menu-bar window.
namespace DashboardViews {
void registerViews();
}
