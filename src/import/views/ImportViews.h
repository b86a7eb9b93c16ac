#pragma once

// The import area's views: the backups card, the import button and the page "import".
namespace ImportViews {
void registerViews();
}
