#pragma once

// The day page's registrations with the shell.
namespace DayViews {
void registerViews();
}
