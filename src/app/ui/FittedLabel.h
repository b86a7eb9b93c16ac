#pragma once
#include <QFont>
#include <QWidget>

// One line of text that shrinks to fit its width, down to `minimumScale` of its
// font's size, and is then cut at its end with "…". Primary text colour. Its
// minimum width is the text at that smallest size, so a layout that respects it
// never cuts a text that fits at `minimumScale`.
class FittedLabel final : public QWidget {
    Q_OBJECT
public:
    FittedLabel(const QString& text, const QFont& font, double minimumScale, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The point size the text is drawn at in the current width: the largest
    // size, measured, at which it fits, but not below `minimumScale`.
    double fittedPointSize() const;
    // The largest point size, measured, at which `text` in `font` fits `room`,
    // but not below `minimumScale` of the font's size.
    static double pointSizeToFit(const QFont& font, const QString& text, double room, double minimumScale);
    // The text as drawn at the current width: the whole text, or its start and "…".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QFont font_;
    double minimumScale_;
};
