#pragma once
#include "reports/Report.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;
class QPaintDevice;

// One printed page of the client statement, "Relevé d'activité": title block,
// the five-column table of this page's lines, the totals of the whole report on
// the last page, and the footer. Drawn in points, by one routine, into the PDF
// pages and into the "reports-pdf" picture; it measures its rows, so the PDF
// writer can cut pages that never clip.
struct RelevePage {
    const Report* report = nullptr;  // the whole report, owned by the caller
    std::vector<ReportLine> lines;
    int page = 1;
    int pageCount = 1;
    QColor ink{31, 29, 34};
    QColor muted{118, 112, 122};
    QColor rule{230, 224, 227};
    QColor accent{201, 43, 85};
    QColor band{251, 241, 244};

    static constexpr double width = 595;
    static constexpr double height = 842;
    static constexpr double marginX = 44;
    static constexpr double marginY = 46;

    // Draws the page into the 595 × 842 point box at the painter's origin; one
    // unit of the painter is one point.
    void draw(QPainter& painter) const;

    // Heights in points, measured as draw() lays them out.
    static double lineHeight(const ReportLine& line);
    // What the rows of a page may take: the content height less the title block,
    // the column header, the footer, and on the last page the total block.
    static double rowRoom(const Report& report, bool lastPage);

    // The title block's texts: its left lines, then its right lines.
    static QStringList leftTexts(const Report& report);
    static QStringList rightTexts(const Report& report);
};
