#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A colour with a light and a dark variant (0xRRGGBB each). It is resolved at
// paint time against the effective appearance, so no view keeps a resolved
// colour and every view follows an appearance change on its next repaint.
struct AdaptiveColor {
    std::uint32_t light = 0;
    std::uint32_t dark = 0;

    QColor resolve(bool darkAppearance) const;
    // Against the application's current appearance.
    QColor color() const;
    operator QColor() const { return color(); }

    static QColor fromRgb(std::uint32_t rgb);
    friend bool operator==(const AdaptiveColor&, const AdaptiveColor&) = default;
};

// One palette entry: text, icons and strokes in `strong`, tinted backgrounds in `soft`.
struct Accent {
    AdaptiveColor strong;
    AdaptiveColor soft;
    friend bool operator==(const Accent&, const Accent&) = default;
};

size_t qHash(const Accent& accent, size_t seed = 0) noexcept;

// The six colours that categories, clients and projects store by name.
namespace Palette {

inline constexpr Accent vospel{{0xD9466F, 0xF2849F}, {0xFCE4EA, 0x40202A}};
inline constexpr Accent lavender{{0x8B6FE0, 0xB7A2F7}, {0xEEE8FC, 0x2D2645}};
inline constexpr Accent teal{{0x3F95A3, 0x6FC6D2}, {0xD9EEF1, 0x1D383D}};
inline constexpr Accent yellow{{0xD39A2E, 0xF2C46B}, {0xFBF0D5, 0x3A3020}};
inline constexpr Accent green{{0x5C9E45, 0x8ECD76}, {0xE1F1D9, 0x22361C}};
inline constexpr Accent peach{{0xE07A4F, 0xF4A27E}, {0xFCE6DA, 0x3E261C}};

// "vospel", "lavender", "teal", "yellow", "green", "peach", in this order.
const QStringList& names();
// The accents in the order of names().
const QList<Accent>& all();

// The accent of a stored colour name; exact and case-sensitive, anything else is lavender.
const Accent& named(const QString& name);

// The index into names() that a free text hashes to: a wrapping 32-bit djb2 over
// the text's Unicode scalars (not its UTF-16 units), modulo 6. Importers store
// names()[colorIndex(text)] so a new record keeps the colour forName() shows.
int colorIndex(const QString& text);
// The accent for a text with no stored colour; the same text always gets the same one.
const Accent& forName(const QString& text);

}
