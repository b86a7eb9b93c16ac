#include "timeline/views/HistoryChart.h"

#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Shapes.h"
#include "app/ui/Theme.h"
#include "storage/Format.h"
#include "timeline/DashboardModel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr double axisWidth = 34;   // the hours labels on the leading side
constexpr double axisHeight = 22;  // the day labels below
constexpr double legendHeight = 22;
}

HistoryPlot::HistoryPlot(std::function<void(double)> onDay, QWidget* parent)
    : QWidget(parent), onDay_(std::move(onDay)) {
    setFixedHeight(190);
    setCursor(Qt::PointingHandCursor);
}

void HistoryPlot::setDays(std::vector<DayTotal> days) {
    days_ = std::move(days);
    update();
}

QRectF HistoryPlot::plotArea() const {
    return QRectF(axisWidth, legendHeight, std::max(0.0, width() - axisWidth),
                  std::max(0.0, height() - legendHeight - axisHeight));
}

std::optional<double> HistoryPlot::dateAt(const QPointF& point) const {
    const QRectF plot = plotArea();
    if (plot.isEmpty())
        return std::nullopt;
    return Dashboard::dateAt(point.x() - plot.left(), plot.width(), Dashboard::dayBounds(days_, Format::calendar()));
}

void HistoryPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (const auto date = dateAt(event->position()); date && onDay_)
        onDay_(*date);
}

void HistoryPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();
    const QColor billable = Palette::green.strong.color();
    QColor rest = Palette::lavender.strong.color();
    rest.setAlphaF(0.55f);
    const QColor secondary = Theme::secondaryText();

    // Legend at the top trailing edge, billable first.
    p.setFont(Fonts::ui(11));
    const QFontMetricsF fm(p.font());
    double x = width();
    const std::pair<QString, QColor> series[] = {{Dashboard::seriesName(false), rest},
                                                 {Dashboard::seriesName(true), billable}};
    for (const auto& [name, colour] : series) {
        const double w = fm.horizontalAdvance(name);
        x -= w;
        p.setPen(secondary);
        p.drawText(QRectF(x, 0, w, legendHeight - 6), Qt::AlignVCenter | Qt::AlignLeft, name);
        x -= 14;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(x, (legendHeight - 6) / 2 - 4, 8, 8));
        x -= 14;
    }

    double top = 0;
    for (const Dashboard::Bar& b : Dashboard::bars(days_))
        top = std::max(top, b.hours);
    for (const DayTotal& d : days_)
        top = std::max(top, std::max(d.active, d.billable) / 3600);
    const std::vector<double> ticks = Dashboard::hourTicks(top);
    const double scaleTop = ticks.back();
    const auto yOf = [&](double hours) { return plot.bottom() - plot.height() * hours / scaleTop; };

    // Hours axis: a grid line and a label per value.
    for (double t : ticks) {
        const double y = yOf(t);
        p.setPen(QPen(Theme::border.color(), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(secondary);
        p.drawText(QRectF(0, y - 8, axisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter, Dashboard::hoursLabel(t));
    }
    if (days_.empty())
        return;
    const double slot = plot.width() / double(days_.size());
    const double barWidth = std::max(2.0, std::min(slot * 0.6, 36.0));
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const DayTotal& d = days_[i];
        const double cx = plot.left() + slot * (double(i) + 0.5);
        const double billableHours = d.billable / 3600;
        const double restHours = std::max(0.0, d.active - d.billable) / 3600;
        const double base = plot.bottom();
        const double yBillable = yOf(billableHours);
        const double yTop = yOf(billableHours + restHours);
        if (restHours > 0)
            p.fillPath(Shapes::continuousRect(QRectF(cx - barWidth / 2, yTop, barWidth, yBillable - yTop), 4), rest);
        if (billableHours > 0)
            p.fillPath(Shapes::continuousRect(QRectF(cx - barWidth / 2, yBillable, barWidth, base - yBillable), 4),
                       billable);
        p.setPen(secondary);
        p.drawText(QRectF(cx - slot / 2, plot.bottom() + 4, slot, axisHeight - 4), Qt::AlignHCenter | Qt::AlignTop,
                   Format::shortDay(d.day));
        p.setPen(Qt::NoPen);
    }
}

HistoryChart::HistoryChart(std::function<void(double)> onDay, QWidget* parent) : Card(22, false, parent) {
    contentLayout()->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->addWidget(new KitLabel(QCoreApplication::translate("Dashboard", "14 derniers jours"), 15, QFont::DemiBold),
                      0, Qt::AlignBottom);
    header->addStretch(1);
    average_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    header->addWidget(average_, 0, Qt::AlignBottom);
    contentLayout()->addLayout(header);
    plot_ = new HistoryPlot(std::move(onDay));
    contentLayout()->addWidget(plot_);
}

void HistoryChart::setDays(const std::vector<DayTotal>& days) {
    average_->setText(Dashboard::averageText(days));
    plot_->setDays(days);
}

QString HistoryChart::averageText() const { return average_->text(); }
