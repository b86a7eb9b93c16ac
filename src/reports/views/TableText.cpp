#include "reports/views/TableText.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Room a figure wider than its column keeps on its left, so it never runs
// into the text of the column before ("2.12 dDay rate…").
constexpr int figureGap = 12;

double digitWidth(const QFontMetricsF& m) {
    double widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, m.horizontalAdvance(QLatin1Char(d)));
    return widest;
}

// The text in runs: digits one by one in boxes of the widest digit's width,
// everything else as the font sets it. Calls `draw` with each piece and its left edge.
template <typename Draw>
double layOut(const QFontMetricsF& m, const QString& text, Draw&& draw) {
    const double box = digitWidth(m);
    double x = 0;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            const QString run = text.mid(start, end - start);
            draw(run, x, m.horizontalAdvance(run));
            x += m.horizontalAdvance(run);
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            continue;
        flush(i);
        draw(QString(text[i]), x + (box - m.horizontalAdvance(text[i])) / 2, box);
        x += box;
        start = i + 1;
    }
    flush(text.size());
    return x;
}

}

TableText::TableText(const QString& text, double size, QFont::Weight weight, Tone tone, int columnWidth,
                     int leastWidth)
    : text_(text), font_(Fonts::ui(size, weight)), tone_(tone), columnWidth_(columnWidth), leastWidth_(leastWidth) {
    natural_ = advance(font_, text_);
    setFont(font_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (columnWidth_ > 0)
        setMaximumWidth(std::max(columnWidth_, minimumSizeHint().width()));
    setAccessibleName(text_);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void TableText::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    natural_ = advance(font_, text_);
    setAccessibleName(text_);
    updateGeometry();
    update();
}

double TableText::advance(const QFont& font, const QString& text) {
    return layOut(QFontMetricsF(font), text, [](const QString&, double, double) {});
}

QString TableText::shownText() const {
    if (natural_ <= width() + 0.5)
        return text_;
    // Cut at its end: as many characters as leave room for "…".
    const QString ellipsis(QChar(0x2026));
    QString shown = text_;
    while (!shown.isEmpty() && advance(font_, shown + ellipsis) > width())
        shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
    return shown.trimmed() + ellipsis;
}

TableText::Widths TableText::widths(const QFont& font, const QString& text, int columnWidth, int leastWidth) {
    return widths(font, text, advance(font, text), columnWidth, leastWidth);
}

TableText::Widths TableText::widths(const QFont& font, const QString& text, double natural, int columnWidth,
                                    int leastWidth) {
    const int whole = int(std::ceil(natural));
    if (columnWidth > 0)
        return {whole + figureGap, std::max(whole + figureGap, columnWidth)};
    // A figure keeps its whole text; a name keeps up to its least width, and
    // below that its first letter and "…".
    return {std::max(std::min(whole, leastWidth), int(std::ceil(advance(font, text.left(1) + QChar(0x2026))))),
            whole};
}

QSize TableText::sizeHint() const {
    return {widths(font_, text_, natural_, columnWidth_, leastWidth_).wished,
            int(std::ceil(QFontMetricsF(font_).height()))};
}

QSize TableText::minimumSizeHint() const {
    return {widths(font_, text_, natural_, columnWidth_, leastWidth_).least,
            int(std::ceil(QFontMetricsF(font_).height()))};
}

void TableText::resizeEvent(QResizeEvent*) { setToolTip(shownText() == text_ ? QString() : text_); }

void TableText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font_);
    switch (tone_) {
    case Tone::primary: p.setPen(Theme::primaryText()); break;
    case Tone::secondary: p.setPen(Theme::secondaryText()); break;
    case Tone::tertiary: p.setPen(Theme::tertiaryText()); break;
    }
    const QFontMetricsF m(font_);
    const QString shown = shownText();
    const double whole = advance(font_, shown);
    const double left = columnWidth_ > 0 ? width() - whole : 0;
    const double baseline = (height() - m.height()) / 2 + m.ascent();
    layOut(m, shown, [&](const QString& run, double x, double) { p.drawText(QPointF(left + x, baseline), run); });
}
