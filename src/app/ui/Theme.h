#pragma once
#include "app/ui/Palette.h"

#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

// The neutral colours of windows, sidebar and cards, and the brand gradient.
// Views paint with these (and the text colours below) only, resolved at paint
// time, so they follow the appearance without testing it.
namespace Theme {

inline constexpr AdaptiveColor window{0xF7F5F6, 0x141315};
inline constexpr AdaptiveColor sidebar{0xFCFBFB, 0x1A191C};
inline constexpr AdaptiveColor card{0xFFFFFF, 0x201F23};
inline constexpr AdaptiveColor border{0xECE7E9, 0x2F2D33};
inline constexpr AdaptiveColor subtle{0xF3F0F1, 0x2A282E};
// Every control of the kit draws itself at this opacity while disabled.
inline constexpr double disabledOpacity = 0.45;

// The one way to make a colour that depends on the appearance.
constexpr AdaptiveColor adaptive(std::uint32_t light, std::uint32_t dark) { return {light, dark}; }

inline constexpr std::uint32_t gradientStart = 0xF0607E;
inline constexpr std::uint32_t gradientEnd = 0xB8264D;
// From the top-leading to the bottom-trailing corner of the filled shape; the
// same in both appearances.
QLinearGradient vospelGradient(const QRectF& shape);

// The text colours of the desktop convention: primary, secondary and tertiary
// labels (the last for counts, hints and grips that should recede).
QColor primaryText();
QColor secondaryText();
QColor tertiaryText();
QColor primaryText(bool dark);
QColor secondaryText(bool dark);
QColor tertiaryText(bool dark);

// The application palette for one appearance, so standard widgets match ours.
QPalette palette(bool dark);

}
