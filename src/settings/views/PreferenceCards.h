#pragma once
#include <QWidget>

class CalendarSource;

// The cards that bind preference keys directly: each writes its key the moment
// a control changes, and shows the stored value, or the reader's default while
// the key is absent. A stored value outside the offered choices shows none
// selected and stays in force until the user picks one.
namespace PreferenceCards {
// What the session lets the recorder read: window titles, browsers.
QWidget* permissions();
QWidget* tracking();
QWidget* work();
// Whether the day page shows the calendars' events (`calendar` may be null:
// then nothing can be read), with the holidays block below.
QWidget* calendar(CalendarSource* calendar);
// The holidays block of the calendar card: country, Alsace-Moselle, the
// system's holiday calendar, source and the next three.
QWidget* holidays(CalendarSource* calendar);
// Richer capture: the terminal's folder; mail and application titles have no source here.
QWidget* capture();
QWidget* ai();
QWidget* notifications();
// What is recorded and where it stays; the last line follows the sync switch.
QWidget* recordedData();
// Whether sync to the user's own server is switched on; false without a database.
bool syncOn();
QWidget* general();
QWidget* updates();
}
