#include <gio/gio.h>

#include "platform/linux/GLibBuses.h"

#include <mutex>

namespace {
// Runs before the connection's own handler for its "closed" signal, which is
// the one that raises SIGTERM.
gboolean keepRunning(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    if (auto* connection = G_DBUS_CONNECTION(g_value_get_object(&params[0])))
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    return TRUE;
}
}

void keepRunningWhenABusCloses() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_type_class_unref(g_type_class_ref(G_TYPE_DBUS_CONNECTION));
        g_signal_add_emission_hook(g_signal_lookup("closed", G_TYPE_DBUS_CONNECTION), 0, &keepRunning, nullptr,
                                   nullptr);
    });
}
