#pragma once
#include <QString>

// Trimming and cutting of captured texts.
namespace TextLimits {

// The first `count` user-perceived characters (an accent or an emoji is never cut in two).
QString firstCharacters(const QString& text, int count);
// Spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString& text);
// Without control characters (C0 with NUL, line breaks and ESC; DEL; C1): a
// window title is one line of text, and SQLite would cut it at a NUL. A tab
// becomes a space. Bidirectional marks are format characters and stay.
QString withoutControls(const QString& text);

}
