// png_check <file> <width> <height>: the file is a PNG of that pixel size (a
// size of 0 is not checked) that holds a drawing, not a blank or single-colour
// square. Prints the reason and ends with 1 otherwise.
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check <file> <width> <height>\n");
        return 2;
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if ((width && image.width() != width) || (height && image.height() != height)) {
        std::fprintf(stderr, "%s: %d x %d, expected %d x %d\n", argv[1], image.width(), image.height(), width, height);
        return 1;
    }
    // A page has text, lines and fills: many colours. A blank one has one or two.
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height() && colours.size() < 64; y += 3)
        for (int x = 0; x < rgb.width() && colours.size() < 64; x += 3)
            colours.insert(rgb.pixel(x, y));
    if (colours.size() < 16) {
        std::fprintf(stderr, "%s: looks blank (%d colours)\n", argv[1], int(colours.size()));
        return 1;
    }
    std::printf("%s: %d x %d, drawn\n", argv[1], image.width(), image.height());
    return 0;
}
