#pragma once

// The projects area's pages and pictures, registered once at start.
namespace ProjectsViews {
void registerViews();
}
