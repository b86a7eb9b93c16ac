#pragma once
#include <QAbstractButton>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The shared button look: 13-point semibold label, padded 14 by 8, on a rounded
// rectangle of radius 10; the main action of a card, sheet or window (prominent)
// is white on the brand gradient, every other button primary text on the quiet
// fill. Drawn at 70 % opacity while pressed and at the kit's disabled opacity
// while disabled.
struct SoftButtonStyle {
    bool prominent = false;
    // A symbol drawn before the label, in the label's colour; none when empty.
    QString symbol;

    static constexpr double fontSize = 13;
    static constexpr double paddingX = 14;
    static constexpr double paddingY = 8;
    static constexpr double radius = 10;
    static constexpr double pressedOpacity = 0.7;
    static constexpr double symbolGap = 6;

    QSizeF sizeFor(const QString& label) const;
    void paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed) const;
};

class SoftButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SoftButton(const QString& label, bool prominent = false, QWidget* parent = nullptr);
    bool isProminent() const { return style_.prominent; }
    void setProminent(bool prominent);
    void setSymbol(const QString& symbol);
    QString symbol() const { return style_.symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SoftButtonStyle style_;
};
