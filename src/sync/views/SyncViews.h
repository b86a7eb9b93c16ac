#pragma once

namespace SyncViews {
// The sync card in the sync place of the settings page.
void registerViews();
}
