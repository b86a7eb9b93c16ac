#pragma once
#include <QString>
#include <QStringList>

struct Report;

// The CSV field separator and record rule shared by every CSV the program
// writes, and the statement CSV of a report (one record per line, then the total).
namespace CSVExport {
// ";" where the report locale's decimal mark is a comma, else ",".
QString separator();
// One record without line end: a field holding the separator, a double quote,
// CR or LF is quoted with its quotes doubled; nothing else is changed.
QString row(const QStringList& fields);
// A text cell as a spreadsheet must read it: one starting with "=", "+", "-", "@",
// a tab or a carriage return gets a leading apostrophe, so no title, name or
// note from outside becomes a formula (or a number) when the file is opened.
QString text(const QString& field);
// Byte-order mark, header, one record per report line, total; CR LF after each.
QString summary(const Report& report);
}
