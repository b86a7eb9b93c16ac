#pragma once
#include <QAbstractButton>

// A labelled on/off switch: the label, then a 34 × 20 capsule, filled with the
// brand gradient when on, with a white knob on the side of its state.
class LabelledSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit LabelledSwitch(const QString& label, double fontSize = 12.5, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double fontSize_;
};
