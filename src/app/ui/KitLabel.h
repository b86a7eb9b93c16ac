#pragma once
#include "app/ui/Palette.h"

#include <QLabel>
#include <optional>

// A label in the interface font whose colour follows the appearance: the
// primary, secondary or tertiary text colour, or an accent colour.
class KitLabel final : public QLabel {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, tertiary };

    KitLabel(const QString& text, double size, QFont::Weight weight, Tone tone = Tone::primary,
             QWidget* parent = nullptr);
    void setTone(Tone tone);
    void setColor(const AdaptiveColor& color);

private:
    void applyColor();

    Tone tone_;
    std::optional<AdaptiveColor> color_;
};
