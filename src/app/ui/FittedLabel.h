#pragma once
#include <QFont>
#include <QWidget>

// One line of text that shrinks to fit its width, down to `minimumScale` of its
// font's size, and is then cut at its end with "…". Primary text colour.
class FittedLabel final : public QWidget {
    Q_OBJECT
public:
    FittedLabel(const QString& text, const QFont& font, double minimumScale, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The point size the text is drawn at in the current width.
    double fittedPointSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QFont font_;
    double minimumScale_;
};
