#include "app/ui/KitLabel.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Theme.h"

KitLabel::KitLabel(const QString& text, double size, QFont::Weight weight, Tone tone, QWidget* parent)
    : QLabel(text, parent), tone_(tone) {
    setFont(Fonts::ui(size, weight));
    setTextFormat(Qt::PlainText);
    applyColor();
    connect(&Appearance::instance(), &Appearance::changed, this, &KitLabel::applyColor);
}

void KitLabel::setTone(Tone tone) {
    tone_ = tone;
    color_.reset();
    applyColor();
}

void KitLabel::setColor(const AdaptiveColor& color) {
    color_ = color;
    applyColor();
}

void KitLabel::applyColor() {
    const bool dark = Appearance::instance().isDark();
    QColor c = color_ ? color_->resolve(dark)
                      : (tone_ == Tone::primary     ? Theme::primaryText(dark)
                         : tone_ == Tone::secondary ? Theme::secondaryText(dark)
                                                    : Theme::tertiaryText(dark));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    setPalette(p);
}
