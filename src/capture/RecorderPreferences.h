#pragma once
#include <QSet>

class Settings;

// The preferences the recorder reads, with the defaults an absent key gives; the
// settings cards bind the same keys through Preferences (settings/Preferences.h).
namespace Preferences {

// Idle delay: a stored value that is not greater than zero (absent, zero,
// negative or not a number) stands for five minutes.
inline constexpr double defaultIdleSeconds = 300;
double idleSeconds(double stored);
double idleSeconds(const Settings& settings);

// The stored work days, 1 = Sunday … 7 = Saturday (an empty list stays empty);
// Monday to Friday while the key is absent or holds anything but whole numbers.
// Read by the card and the recorder.
QSet<int> workDays(const Settings& settings);
void setWorkDays(Settings& settings, const QSet<int>& days);

}
