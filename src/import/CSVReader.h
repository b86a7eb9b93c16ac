#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Splits the text of another tracker's CSV export into records of trimmed fields.
namespace CSVReader {

// The separator is ";" when the first line holds more semicolons than commas,
// else ",". Quotes may open anywhere in a field; "" inside quotes is one quote;
// "\n", "\r" and "\r\n" end a record. Blank records are dropped, and an
// unfinished quoted record at the end of the text is discarded. Never fails.
std::vector<QStringList> rows(const QString& text);

// Trims spaces (Unicode space separators) and tabs at both ends; line breaks stay.
QString trimSpaces(const QString& text);

}
