#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

class QPainter;

// The program's logo, drawn rather than shipped: a fruit whose face is a clock,
// hanging from a curved stem with a leaf.
namespace LogoColors {
QColor vospelTop();    // start of the tile's gradient
QColor vospelBottom(); // end of the tile's gradient; the clock hands on the tile
QColor mint();         // the leaf on the tile
}

// The mark alone, in three colours, in an s x s square.
class VospelMark final : public QWidget {
    Q_OBJECT
public:
    VospelMark(double size, const QColor& fruit, const QColor& hands, const QColor& leaf, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Draws the mark in the square of side `s` whose top-left corner is `origin`.
    static void paint(QPainter& painter, const QPointF& origin, double s, const QColor& fruit, const QColor& hands,
                      const QColor& leaf);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double size_;
    QColor fruit_, hands_, leaf_;
};

// The coloured logo tile. With `iconPadding` the tile fills 80 % of the square and
// casts a soft shadow, as an application icon does.
class LogoView final : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        double tile = 0;          // side of the rounded square
        double radius = 0;        // its corner radius
        double inset = 0;         // distance from the square's edge to the tile
        double shadowOpacity = 0; // 0 without icon padding
        double shadowBlur = 0;
        double shadowOffset = 0;  // downwards
    };
    static Geometry geometry(double size, bool iconPadding);

    LogoView(double size, bool iconPadding, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Draws the logo in the square [0, size] of the painter's coordinates.
    static void paint(QPainter& painter, double size, bool iconPadding);
    // The logo as an image of size x size points at the given scale; a null image
    // when the bitmap cannot be made.
    static QImage render(double size, bool iconPadding, double scale = 1.0);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double size_;
    bool iconPadding_;
    QImage cache_;
};

// The 18 x 18-point menu-bar glyph: the mark in one colour with the clock hands
// cut out as transparent lines. Linux trays have no template images, so the
// icon comes tinted for the panel's appearance.
namespace MenuBarGlyph {
// Black on transparent, 36 x 36 pixels at device pixel ratio 2; rendered once.
const QImage& image();
// The glyph in `tint`.
QIcon icon(const QColor& tint);
// A tray cannot say what colour its panel is, and the program's own appearance
// says nothing about it: the tray glyph is light with a dark rim, readable on a
// black panel and on a white one alike. `pixels` square, device pixel ratio 1.
inline const QColor trayFill{0xFA, 0xFA, 0xFA};
inline const QColor trayRim{0x1C, 0x1C, 0x1E};
QImage trayImage(int pixels);
QIcon trayIcon();
}
