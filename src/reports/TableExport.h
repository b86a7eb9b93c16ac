#pragma once
#include "reports/ReportTemplate.h"

#include <QByteArray>
#include <QString>

struct Report;
struct ReportTable;

// The four writers of a report table: pure functions returning text or bytes,
// never touching a file.
namespace TableExport {
// Byte-order mark, header, rows, total; CR LF after each record; the report
// locale's separator and quoting; cells exactly as the screen shows them.
QString csv(const ReportTable& table, DurationStyle style);
// One standalone page with its own stylesheet, light and dark.
QString html(const ReportTable& table, DurationStyle style);
// The table's rows keyed by header and the report's headline figures, pretty
// printed with sorted keys. A repeated header gets " (2)", " (3)"… so no value
// is lost; a number that is not finite is null. Empty bytes on failure.
QByteArray json(const ReportTable& table, const Report& report);
// An Office Open XML workbook of one sheet, packed without compression. Empty
// bytes when the archive cannot hold it (a failed export).
QByteArray xlsx(const ReportTable& table, DurationStyle style);

// "&", "<", ">" and the double quote as entities, in that order; the apostrophe stays.
QString escapeMarkup(const QString& text);
// The workbook width of a column: as wide as its longest text (a header, a
// cell as the table shows it, the longest line of a note), never narrower
// than 24 for the first column or a long header and 14 for the others, and
// never wider than kWidestColumn.
constexpr int kWidestColumn = 80;
int columnWidth(const ReportTable& table, int column, DurationStyle style);
// Column letters of a zero-based index: 0 A, 25 Z, 26 AA, 702 AAA.
QString columnLetters(int index);
// Serial day number of the day holding `time` (31 October 2026 is 46326).
qint64 serialDay(double time);
// The header texts made distinct by position: the second "Sem. 14" becomes "Sem. 14 (2)".
QStringList distinctHeaders(const QStringList& headers);
}
