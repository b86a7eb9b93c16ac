#pragma once

// Pickers, number fields and segment controls take the mouse wheel only while
// they hold the keyboard focus: a wheel turned over one that does not scrolls
// the page (or list) around it instead of changing its value, and the wheel
// never gives them the focus. One application-wide filter, in force for every
// window of the program once installed.
namespace WheelGuard {
void install();
}
