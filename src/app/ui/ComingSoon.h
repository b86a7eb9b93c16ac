#pragma once
#include "app/ui/Card.h"
#include "app/ui/Palette.h"

// A placeholder card for a feature that is not available here: a large badge,
// a title and a short centred text. Texts are passed translated.
class ComingSoon final : public Card {
    Q_OBJECT
public:
    ComingSoon(const QString& symbol, const QString& title, const QString& text, const Accent& accent,
               QWidget* parent = nullptr);
};
