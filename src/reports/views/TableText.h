#pragma once
#include <QFont>
#include <QWidget>

// One line of a report table on screen. In a column of fixed width it is a
// figure or a header: right-aligned in a frame of that width, which gives way,
// in a window too narrow for every column, only down to its own text and a
// gap before it, so a figure is never cut nor run into its neighbour. In the
// flexible column it is a name: as wide as the row leaves it, cut at its end
// with "…" when it must. Every digit is as wide as the widest, so the figures
// of a column line up.
class TableText final : public QWidget {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, tertiary };

    // `columnWidth` 0: the flexible column, where a name keeps up to
    // `leastWidth` pixels of itself before the other columns give way.
    TableText(const QString& text, double size, QFont::Weight weight, Tone tone, int columnWidth,
              int leastWidth = 0);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The text as drawn at the current width: whole, or its start and "…".
    QString shownText() const;
    int columnWidth() const { return columnWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The width of a text drawn with equal-width digits.
    static double advance(const QFont& font, const QString& text);
    // The least and the wished width of such a line, as its size hints give
    // them, without making it.
    struct Widths {
        int least = 0;
        int wished = 0;
    };
    static Widths widths(const QFont& font, const QString& text, int columnWidth, int leastWidth = 0);

protected:
    void paintEvent(QPaintEvent*) override;
    // A name cut at its end shows whole in its tooltip.
    void resizeEvent(QResizeEvent*) override;

private:
    static Widths widths(const QFont& font, const QString& text, double natural, int columnWidth, int leastWidth);

    QString text_;
    QFont font_;
    double natural_ = 0;  // advance() of the whole text: layouts ask for it again and again
    Tone tone_;
    int columnWidth_;
    int leastWidth_;
};
