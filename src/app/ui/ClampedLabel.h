#pragma once
#include "app/ui/KitLabel.h"

#include <QWidget>

// A plain text of at most a few lines at the width it is given: its own line
// breaks are kept, a word too long for a line is broken, and the last line ends
// in "…" when text remains. It never asks for more width than a few letters, so
// a long name wraps or is cut instead of widening its page. Its colour follows
// the appearance, as KitLabel's does.
class ClampedLabel final : public QWidget {
    Q_OBJECT
public:
    ClampedLabel(double size, QFont::Weight weight, int maxLines, KitLabel::Tone tone = KitLabel::Tone::primary,
                 QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setTone(KitLabel::Tone tone);
    void setColor(const AdaptiveColor& color);
    int maxLines() const { return maxLines_; }
    // The lines drawn at the current width.
    QStringList shownLines() const { return lines(text_, font(), width(), maxLines_); }

    // At most `maxLines` lines of `text` in `width`, the last one cut with "…"
    // when text remains.
    static QStringList lines(const QString& text, const QFont& font, double width, int maxLines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color() const;

    QString text_;
    int maxLines_;
    KitLabel::Tone tone_;
    std::optional<AdaptiveColor> color_;
};
