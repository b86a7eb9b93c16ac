#pragma once
#include <QString>
#include <optional>

// The small text readings the endpoint, the tools and links share.
namespace TextRules {
// Trims tabs and the Unicode space separators at both ends; line breaks stay.
QString trimBlanks(const QString& text);
// An optional "+" or "-" then decimal digits only, within 64 bits; none otherwise.
std::optional<qint64> decimal64(const QString& text);
}
