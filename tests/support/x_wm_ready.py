#!/usr/bin/python3
# Whether the window manager on $DISPLAY has entered its event loop: it maps a
# window of this script's. A window manager that has only just announced itself
# (_NET_SUPPORTING_WM_CHECK) may still lose the map requests it gets while it
# sets itself up: openbox does under load, and the window stays unmapped for
# good. So the request is made again every second, as a program would have to.
# Exits 0 once the window is mapped (it is then destroyed), 1 when not within
# SECONDS, 2 when the display cannot be opened.
# Usage: x_wm_ready.py SECONDS
import ctypes
import sys
import time

MAP_NOTIFY = 19
STRUCTURE_NOTIFY_MASK = 1 << 17

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
x11.XSelectInput(display, window, STRUCTURE_NOTIFY_MASK)
event = ctypes.create_string_buffer(192)  # an XEvent
end = time.monotonic() + float(sys.argv[1])
mapped = False
while not mapped and time.monotonic() < end:
    x11.XMapWindow(display, window)
    x11.XFlush(display)
    asked = time.monotonic()
    while time.monotonic() < min(asked + 1, end):
        if x11.XCheckTypedWindowEvent(display, window, MAP_NOTIFY, event):
            mapped = True
            break
        time.sleep(0.02)
x11.XDestroyWindow(display, window)
x11.XCloseDisplay(display)
sys.exit(0 if mapped else 1)
