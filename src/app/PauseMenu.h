#pragma once
#include <QString>
#include <array>
#include <limits>
#include <optional>

// The pause lengths of the menu-bar window and the texts of its pause row.
namespace PauseMenu {

enum class Entry { quarterHour, hour, untilTomorrow, untilResumed };
inline constexpr std::array<Entry, 4> entries = {Entry::quarterHour, Entry::hour, Entry::untilTomorrow,
                                                 Entry::untilResumed};

// A pause until the user resumes ends in the distant future.
inline constexpr double distantFuture = 64092211200.0;  // 4001-01-01
bool isDistantFuture(double time);

QString text(Entry entry);
// The pause end handed to the tracker when the entry is chosen at `now`.
double pauseEnd(Entry entry, double now);
// "Suivi en pause" or "Suivi en pause jusqu'à 14:30".
QString pausedText(double pausedUntil);

}
