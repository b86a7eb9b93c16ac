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
// writer can cut pages that never clip. Names and notes wrap rather than lose
// their end, and every text is drawn with plain spaces, as a file keeps them.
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

    // A line row laid out: its description (client — project) and its notes,
    // each wrapped within the description column, and its height in points.
    struct Row {
        QStringList description;
        QStringList notes;  // the notes joined by " · ", their own line breaks kept
        double height = 0;
    };
    // The row of `line`, never taller than `room` (the room a page leaves its
    // rows): a longer text loses its last lines, the notes before the name.
    static Row row(const ReportLine& line, double room);
    // The height of that row, as the PDF writer cuts pages by it.
    static double lineHeight(const ReportLine& line, double room);
    // What the rows of a page may take: the content height less the title block,
    // the column header, the footer, and on the last page the total block.
    static double rowRoom(const Report& report, bool lastPage);

    // The title block's texts: its left lines, then its right lines.
    static QStringList leftTexts(const Report& report);
    static QStringList rightTexts(const Report& report);
};
