#include "timeline/views/DayStrip.h"

DayStrip::DayStrip(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    setMinimumHeight(120);
}

void DayStrip::setDay(const std::vector<Block>& blocks, double dayStart) {
    blocks_ = blocks;
    dayStart_ = dayStart;
    update();
}
