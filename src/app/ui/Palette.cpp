#include "app/ui/Palette.h"

#include "app/ui/Appearance.h"

#include <QHash>

QColor AdaptiveColor::fromRgb(std::uint32_t rgb) {
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QColor AdaptiveColor::resolve(bool darkAppearance) const { return fromRgb(darkAppearance ? dark : light); }

QColor AdaptiveColor::color() const { return resolve(Appearance::instance().isDark()); }

size_t qHash(const Accent& accent, size_t seed) noexcept {
    return qHashMulti(seed, accent.strong.light, accent.strong.dark, accent.soft.light, accent.soft.dark);
}

namespace Palette {

const QStringList& names() {
    static const QStringList list = {QStringLiteral("vospel"), QStringLiteral("lavender"), QStringLiteral("teal"),
                                     QStringLiteral("yellow"), QStringLiteral("green"),    QStringLiteral("peach")};
    return list;
}

const QList<Accent>& all() {
    static const QList<Accent> list = {vospel, lavender, teal, yellow, green, peach};
    return list;
}

const Accent& named(const QString& name) {
    const qsizetype i = names().indexOf(name);
    return i < 0 ? lavender : all()[i];
}

int colorIndex(const QString& text) {
    std::uint32_t h = 5381;
    // Walk the scalars in place: a surrogate pair counts once, with its full value.
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p < end) {
        char32_t scalar = p->unicode();
        if (p->isHighSurrogate() && p + 1 < end && (p + 1)->isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(*p, *(p + 1));
            ++p;
        }
        ++p;
        h = h * 33u + static_cast<std::uint32_t>(scalar);
    }
    return static_cast<int>(h % 6u);
}

const Accent& forName(const QString& text) { return all()[colorIndex(text)]; }

}
