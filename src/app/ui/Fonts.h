#pragma once
#include <QFont>
#include <QString>

// The interface font. Pages are set in Inter, loaded from the fonts-inter
// package, so they look the same on every desktop; without it the desktop's
// own font is used.
namespace Fonts {

// Loads Inter once; true when it is available. Called on first use.
bool ensureLoaded();
QString family();

// A font of `size` points in the sense of the page layouts: device-independent
// pixels (the 96-dpi logical pixel), so 13 means 13 logical pixels high.
QFont ui(double size, QFont::Weight weight = QFont::Normal);

// Makes Inter at 13 points the default of every widget (at launch).
void installApplicationFont();

}
