#pragma once

// Puts the kit in force for the whole application, once at launch: the Fusion
// style (it draws standard widgets from the palette on every desktop), the Inter
// font, and the stored appearance with its palette.
namespace VisualKit {
void install();
// The style and the font alone, for the page renderer, which sets its own appearance.
void installLook();
}
