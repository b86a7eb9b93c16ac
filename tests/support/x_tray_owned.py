#!/usr/bin/python3
# Whether a tray is up on $DISPLAY: the selection _NET_SYSTEM_TRAY_S<screen> of
# the default screen has an owner (the one a program looks for to dock its
# icon). Exits 0 when it has, 1 when not, 2 when the display cannot be opened.
# No X library for Python is needed: libX11 is called directly.
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
selection = x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S%d" % x11.XDefaultScreen(display), 0)
owner = x11.XGetSelectionOwner(display, selection)
x11.XCloseDisplay(display)
sys.exit(0 if owner else 1)
