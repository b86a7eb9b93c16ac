#pragma once

// GLib ends the program (SIGTERM) when a D-Bus connection that has exit-on-close
// set loses its bus, and the connections g_bus_get() shares have it set. The
// libraries the program uses open such connections themselves (the calendar
// service's client, the secret service's through the keychain), and a session
// bus can end under a running program (a logout, a bus autolaunched for a
// display that is gone). Turns exit-on-close off on every connection the
// process has or will have, whoever opened it, as it closes. Called first
// thing in main(), and by each part that opens a connection, should it run in
// another program (a test).
void keepRunningWhenABusCloses();
