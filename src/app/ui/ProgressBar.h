#pragma once
#include "app/ui/Palette.h"

#include <QWidget>

// A 7-point capsule track in the accent's soft tone with a fill of at least 6
// points in its strong tone.
class ProgressBar final : public QWidget {
    Q_OBJECT
public:
    ProgressBar(double fraction, const Accent& accent, QWidget* parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    void setAccent(const Accent& accent);
    QSize sizeHint() const override { return {100, 7}; }
    // The filled width for a track of `width`: a fraction below 0 or not a
    // number fills nothing but the 6-point minimum, above 1 the whole track.
    static double fillWidth(double fraction, double width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double fraction_;
    Accent accent_;
};
