#pragma once
#include "reports/Report.h"

#include <QString>
#include <vector>

// The client statement as a multi-page A4 PDF: cuts the report's lines into
// pages and draws each with RelevePage.
namespace PDFExport {
using Page = std::vector<ReportLine>;

// The lines in order, at most 22 a page and never more than a page's measured
// room, so no page clips; the last page keeps at least one line beside the
// totals, and shares its lines with the page before it when they cannot all
// stand beside them. A report without lines gives one page without lines.
std::vector<Page> pages(const Report& report);

// The cut alone, on measured heights: indices of the first line of each page.
// `room` is a page's room for rows, `lastRoom` the last page's (totals taken off).
std::vector<std::size_t> cut(const std::vector<double>& heights, double room, double lastRoom, std::size_t perPage = 22);

// "Relevé d'activité — " and the client, or "Tous les clients".
QString title(const Report& report);

// Writes the file through a temporary one: false when it cannot be opened or
// committed, and the file that was there stays whole.
bool write(const Report& report, const QString& path);
}
