#pragma once
#include <QWidget>
#include <functional>

class SoftButton;

// The day page's header control: the day before, today, the day after; never
// past today.
class DayNavigator final : public QWidget {
    Q_OBJECT
public:
    explicit DayNavigator(QWidget* parent = nullptr);

    void setDay(double day);
    double day() const { return day_; }
    SoftButton* backButton() const { return back_; }
    SoftButton* todayButton() const { return today_; }
    SoftButton* forwardButton() const { return forward_; }

Q_SIGNALS:
    void dayChosen(double day);

private:
    void update();

    double day_ = 0;
    SoftButton* back_;
    SoftButton* today_;
    SoftButton* forward_;
};
