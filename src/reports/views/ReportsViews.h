#pragma once

// The reports area's pictures and tools of the interface layer.
namespace ReportsViews {
// The "reports-pdf" picture of the page renderer.
void registerViews();
}
