#pragma once
#include <QAbstractButton>

// A weekday's letter on a circle, checkable. The work card tints a chosen day
// softly; the rule editor fills it with the brand gradient.
class WeekdayChip final : public QAbstractButton {
public:
    enum class Look { soft, gradient };
    WeekdayChip(int weekday, const QString& letter, Look look, int size, QWidget* parent = nullptr);
    int weekday() const { return weekday_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int weekday_;
    Look look_;
};
