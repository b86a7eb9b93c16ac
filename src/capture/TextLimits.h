#pragma once
#include <QString>

// Trimming and cutting of captured texts.
namespace TextLimits {

// The first `count` user-perceived characters (an accent or an emoji is never cut in two).
QString firstCharacters(const QString& text, int count);
// Spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString& text);

}
