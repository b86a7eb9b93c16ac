#include "app/ui/Theme.h"

#include "app/ui/Appearance.h"

namespace Theme {

QLinearGradient vospelGradient(const QRectF& shape) {
    QLinearGradient g(shape.topLeft(), shape.bottomRight());
    g.setColorAt(0, AdaptiveColor::fromRgb(gradientStart));
    g.setColorAt(1, AdaptiveColor::fromRgb(gradientEnd));
    return g;
}

QColor primaryText(bool dark) { return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }
QColor secondaryText(bool dark) { return dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128); }
QColor tertiaryText(bool dark) { return dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 66); }
QColor primaryText() { return primaryText(Appearance::instance().isDark()); }
QColor secondaryText() { return secondaryText(Appearance::instance().isDark()); }
QColor tertiaryText() { return tertiaryText(Appearance::instance().isDark()); }

QPalette palette(bool dark) {
    const QColor text = dark ? QColor(0xEC, 0xEA, 0xEE) : QColor(0x1E, 0x1C, 0x20);
    const QColor muted = dark ? QColor(0x8E, 0x8B, 0x93) : QColor(0x7A, 0x76, 0x7C);
    QPalette p;
    p.setColor(QPalette::Window, window.resolve(dark));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, card.resolve(dark));
    p.setColor(QPalette::AlternateBase, subtle.resolve(dark));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Button, subtle.resolve(dark));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::ToolTipBase, card.resolve(dark));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Mid, border.resolve(dark));
    p.setColor(QPalette::Midlight, subtle.resolve(dark));
    p.setColor(QPalette::Light, card.resolve(dark));
    p.setColor(QPalette::Dark, border.resolve(dark));
    p.setColor(QPalette::Highlight, Palette::vospel.strong.resolve(dark));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, Palette::vospel.strong.resolve(dark));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    return p;
}

}
