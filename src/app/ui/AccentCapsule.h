#pragma once
#include "app/ui/Palette.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// A line of text in an accent's strong colour on a capsule of its soft colour:
// the body of pills and chips.
namespace AccentCapsule {

// The capsule around `text` in the semibold font of `fontSize`, with the paddings given.
QSizeF size(const QString& text, double fontSize, double paddingX, double paddingY);

// Fills `rect` and draws the text left-aligned in `textRect` (centred when
// `centred`), on one line.
void paint(QPainter& painter, const QRectF& rect, const QRectF& textRect, const QString& text, const Accent& accent,
           double fontSize, bool centred);

}
