#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The symbol names the pages use (the names of the system symbol set the
// program was designed with, such as "timer" or "chevron.right"), each drawn
// from the Adwaita symbolic icons or by hand, in one table, tinted in any colour.
namespace Symbols {

// Every name of the table.
QStringList names();
bool isKnown(const QString& name);
// The icon-theme name a symbol comes from, empty when it is drawn.
QString themeName(const QString& name);

// Paints the symbol centred in `box`, `size` points high as a symbol of a
// `size`-point font, in `color`. An unknown name, or a theme icon that is not
// installed, draws a plain circle so a page never shows a hole.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color, double size);

QPixmap pixmap(const QString& name, double size, const QColor& color, double devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& color, double size = 16);

}
