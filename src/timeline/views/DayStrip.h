#pragma once
#include "app/ShellServices.h"
#include "classification/Insights.h"

#include <QWidget>
#include <vector>

// The zoomable strip of one day's blocks.
class DayStrip : public QWidget {
    Q_OBJECT
public:
    explicit DayStrip(const ShellServices& services, QWidget* parent = nullptr);
    // Called again at each refresh of the day: zoom, scroll and hover stay.
    void setDay(const std::vector<Block>& blocks, double dayStart);

private:
    ShellServices services_;
    std::vector<Block> blocks_;
    double dayStart_ = 0;
};
