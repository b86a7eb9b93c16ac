#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Splits the text of another tracker's CSV export into records of trimmed fields.
namespace CSVReader {

// The records of a text, with the file line each one starts on.
struct Table {
    std::vector<QStringList> records;
    std::vector<int> lines;            // from 1, one per record
    std::vector<int> unclosedQuotes;   // lines where a quote opened and never closed
    // A quote that closed only on a later line, joining lines into a record
    // that does not fit the header: the line it opened on, the line it closed on.
    std::vector<std::pair<int, int>> strayQuotes;
};

// The separator is a tab when the first line holds more tabs than commas and
// semicolons, ";" when it holds more semicolons than commas, else ",". Quotes may open anywhere in a field; "" inside quotes is one quote;
// "\n", "\r" and "\r\n" end a record. Blank records are dropped. A quote that
// never closes costs the record it opened in, not the rest of the text: reading
// starts again on the line after it, and the line is reported. So does a quote
// that closes lines later when the joined record does not fit the header. A
// quote after other text of its field that its line does not close is text.
// Never fails.
Table read(const QString& text);
// The records alone.
std::vector<QStringList> rows(const QString& text);

// Trims spaces (Unicode space separators) and tabs at both ends; line breaks stay.
QString trimSpaces(const QString& text);

}
