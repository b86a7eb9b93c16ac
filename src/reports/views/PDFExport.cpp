#include "reports/views/PDFExport.h"

#include "reports/views/RelevePage.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace PDFExport {

std::vector<std::size_t> cut(const std::vector<double>& heights, double room, double lastRoom, std::size_t perPage) {
    std::vector<std::size_t> starts{0};
    if (heights.empty())
        return starts;
    perPage = std::max<std::size_t>(perPage, 1);
    double used = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (count > 0 && (count == perPage || used + heights[i] > room)) {
            starts.push_back(i);
            used = 0;
            count = 0;
        }
        used += heights[i];
        ++count;
    }
    // The last page must also hold the totals: when it cannot, its lines are
    // shared with a page of their own before it, as evenly as the rooms allow,
    // rather than leaving one line behind. Any first part fits where all fitted;
    // any last part of the longest tail that fits beside the totals fits there.
    const std::size_t lastStart = starts.back();
    double lastUsed = 0;
    for (std::size_t i = lastStart; i < heights.size(); ++i)
        lastUsed += heights[i];
    if (lastUsed > lastRoom) {
        std::size_t tail = heights.size();
        double tailUsed = 0;
        while (tail > lastStart + 1 && tailUsed + heights[tail - 1] <= lastRoom && heights.size() - tail < perPage) {
            tailUsed += heights[tail - 1];
            --tail;
        }
        // A lone line taller than the room beside the totals stays where it is.
        if (tail == heights.size() && heights.size() - lastStart > 1)
            tail = heights.size() - 1;
        if (tail < heights.size())
            starts.push_back(std::max(tail, lastStart + (heights.size() - lastStart + 1) / 2));
    }
    return starts;
}

std::vector<Page> pages(const Report& report) {
    if (report.lines.empty())
        return {Page{}};
    // Rows wrap their names and notes; none is taller than the last page's room.
    const double lastRoom = RelevePage::rowRoom(report, true);
    std::vector<double> heights;
    heights.reserve(report.lines.size());
    for (const ReportLine& line : report.lines)
        heights.push_back(RelevePage::lineHeight(line, lastRoom));
    const std::vector<std::size_t> starts = cut(heights, RelevePage::rowRoom(report, false), lastRoom);
    std::vector<Page> out;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : report.lines.size();
        out.emplace_back(report.lines.begin() + std::ptrdiff_t(starts[k]), report.lines.begin() + std::ptrdiff_t(end));
    }
    return out;
}

QString title(const Report& report) {
    return QCoreApplication::translate("Reports", "Relevé d'activité — %1")
        .arg(report.client ? report.client->name : QCoreApplication::translate("Reports", "Tous les clients"));
}

bool write(const Report& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(RelevePage::width, RelevePage::height), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        pdf.setTitle(title(report));
        pdf.setCreator(QStringLiteral("Orvalie"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return false;
        }
        const std::vector<Page> all = pages(report);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i > 0 && !pdf.newPage()) {
                painter.end();
                file.cancelWriting();
                return false;
            }
            RelevePage page;
            page.report = &report;
            page.lines = all[i];
            page.page = int(i) + 1;
            page.pageCount = int(all.size());
            page.draw(painter);
        }
        if (!painter.end()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

}
