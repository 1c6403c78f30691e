#!/usr/bin/python3
# Waits until a tray host owns the system tray selection of the display's first screen, as a
# station looks for it; exit 1 after 30 s without one.
import ctypes
import sys
import time

x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit('wait-tray: no display')
selection = x11.XInternAtom(display, b'_NET_SYSTEM_TRAY_S0', 0)
deadline = time.monotonic() + 30
while x11.XGetSelectionOwner(display, selection) == 0:
    if time.monotonic() > deadline:
        sys.exit('wait-tray: no tray host came up')
    time.sleep(0.05)
