#pragma once

// The sidebar's project list and the search page, registered with the main window.
namespace SidebarViews {
void registerViews();
}
