// png_check <file> <width> <height> [<left> <top>]: the file is a PNG of that
// pixel size (a size of 0 is not checked, a height ending in "+" is the least
// one: a page taller than its frame is drawn whole) that holds a drawing, not a blank or
// single-colour square; with <left> <top>, the part right of and below that
// point holds one too (a page drawn below its header, not the header alone).
// Prints the reason and ends with 1 otherwise.
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: png_check <file> <width> <height> [<left> <top>]\n");
        return 2;
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const bool atLeast = QByteArray(argv[3]).endsWith('+');
    if ((width && image.width() != width) ||
        (height && (atLeast ? image.height() < height : image.height() != height))) {
        std::fprintf(stderr, "%s: %d x %d, expected %d x %d%s\n", argv[1], image.width(), image.height(), width, height,
                     atLeast ? " or taller" : "");
        return 1;
    }
    // A page has text, lines and fills: many colours. A blank one has one or two.
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    const auto colours = [&](int left, int top) {
        QSet<QRgb> seen;
        for (int y = top; y < rgb.height() && seen.size() < 64; y += 3)
            for (int x = left; x < rgb.width() && seen.size() < 64; x += 3)
                seen.insert(rgb.pixel(x, y));
        return int(seen.size());
    };
    if (const int n = colours(0, 0); n < 16) {
        std::fprintf(stderr, "%s: looks blank (%d colours)\n", argv[1], n);
        return 1;
    }
    if (argc == 6) {
        const int left = std::atoi(argv[4]);
        const int top = std::atoi(argv[5]);
        if (const int n = colours(left, top); n < 16) {
            std::fprintf(stderr, "%s: nothing drawn right of %d and below %d (%d colours)\n", argv[1], left, top, n);
            return 1;
        }
    }
    std::printf("%s: %d x %d, drawn\n", argv[1], image.width(), image.height());
    return 0;
}
