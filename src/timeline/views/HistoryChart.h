#pragma once
#include "app/ui/Card.h"
#include "classification/Insights.h"

#include <QWidget>
#include <functional>
#include <optional>

class KitLabel;

// The plot of the last days: per day, the billable hours and above them the
// rest, on an hours axis with round steps; a click anywhere on the plot hands
// the date under the pointer to `onDay`.
class HistoryPlot final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPlot(std::function<void(double)> onDay, QWidget* parent = nullptr);
    void setDays(std::vector<DayTotal> days);
    const std::vector<DayTotal>& days() const { return days_; }
    // The area inside the axes, in the widget's coordinates.
    QRectF plotArea() const;
    // The date under a point of the widget, none outside the plot's days.
    std::optional<double> dateAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(double)> onDay_;
    std::vector<DayTotal> days_;
};

// "14 derniers jours": the plot with its average per worked day.
class HistoryChart final : public Card {
    Q_OBJECT
public:
    explicit HistoryChart(std::function<void(double)> onDay, QWidget* parent = nullptr);
    void setDays(const std::vector<DayTotal>& days);
    HistoryPlot* plot() const { return plot_; }
    QString averageText() const;

private:
    KitLabel* average_;
    HistoryPlot* plot_;
};
