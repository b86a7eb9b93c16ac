#pragma once
#include <QString>

// Command-line output, in UTF-8, written out at once.
namespace Console {
void out(const QString& line);  // standard output, with a line feed
void err(const QString& line);  // standard error, with a line feed
}
