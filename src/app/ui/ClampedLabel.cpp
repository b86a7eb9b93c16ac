#include "app/ui/ClampedLabel.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

ClampedLabel::ClampedLabel(double size, QFont::Weight weight, int maxLines, KitLabel::Tone tone, QWidget* parent)
    : QWidget(parent), maxLines_(std::max(1, maxLines)), tone_(tone) {
    setFont(Fonts::ui(size, weight));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The colour is read when painting: a change of appearance only repaints.
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void ClampedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

void ClampedLabel::setTone(KitLabel::Tone tone) {
    tone_ = tone;
    color_.reset();
    update();
}

void ClampedLabel::setColor(const AdaptiveColor& color) {
    color_ = color;
    update();
}

QStringList ClampedLabel::lines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList out;
    if (text.isEmpty() || maxLines < 1)
        return out;
    const QFontMetricsF metrics(font);
    width = std::max(width, 1.0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            const bool moreHere = end < paragraph.size();
            const bool moreAfter = p + 1 < paragraphs.size();
            if (int(out.size()) == maxLines - 1 && (moreHere || moreAfter)) {
                // The last line holds what remains, its breaks made spaces, cut when too long.
                QString rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q)
                    rest += QLatin1Char(' ') + paragraphs[q];
                out << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
                layout.endLayout();
                return out;
            }
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            out << QString();
    }
    return out;
}

QSize ClampedLabel::sizeHint() const {
    // As wide as its longest line, so a short text takes no more room than a label.
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& line : text_.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int w = int(std::ceil(widest)) + 1;
    return {w, heightForWidth(w)};
}

QSize ClampedLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("W\u2026")))), int(std::ceil(metrics.lineSpacing()))};
}

int ClampedLabel::heightForWidth(int width) const {
    const QFontMetricsF metrics(font());
    const qsizetype count = std::max<qsizetype>(1, lines(text_, font(), width, maxLines_).size());
    return int(std::ceil(metrics.lineSpacing() * double(count)));
}

QColor ClampedLabel::color() const {
    if (color_)
        return color_->color();
    switch (tone_) {
    case KitLabel::Tone::primary: return Theme::primaryText();
    case KitLabel::Tone::secondary: return Theme::secondaryText();
    case KitLabel::Tone::tertiary: return Theme::tertiaryText();
    }
    return Theme::primaryText();
}

void ClampedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(color());
    const QFontMetricsF metrics(font());
    double y = 0;
    for (const QString& line : shownLines()) {
        p.drawText(QRectF(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}
