#pragma once

class QStyle;

// Puts the kit in force for the whole application, once at launch: the Fusion
// style (it draws standard widgets from the palette on every desktop), the Inter
// font, the wheel rule of pickers (WheelGuard), and the stored appearance with
// its palette.
namespace VisualKit {
void install();
// The style, the font and the wheel rule, for the page renderer, which sets its own appearance.
void installLook();
// The kit's style: Fusion, with popup menus in the application's palette even
// where the desktop's theme gives menus a palette of their own (a light one
// under a dark appearance).
QStyle* createStyle();
}
