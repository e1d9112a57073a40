#!/usr/bin/env python3
"""The gamma ramp of the X server in DISPLAY, through libXrandr (the xrandr
tool is not needed):

  xgamma.py identity   sets every CRTC's ramp to the identity (i x 257 on a
                       ramp of 256 entries, scaled to the CRTC's own size)
  xgamma.py red        prints the first CRTC's red entries, blank-separated

Exit 2 when the server has no CRTC with a gamma ramp."""
import ctypes
import ctypes.util
import sys


class ScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong), ("ncrtc", ctypes.c_int),
                ("crtcs", ctypes.POINTER(ctypes.c_ulong)), ("noutput", ctypes.c_int),
                ("outputs", ctypes.POINTER(ctypes.c_ulong)), ("nmode", ctypes.c_int), ("modes", ctypes.c_void_p)]


class CrtcGamma(ctypes.Structure):
    _fields_ = [("size", ctypes.c_int), ("red", ctypes.POINTER(ctypes.c_ushort)),
                ("green", ctypes.POINTER(ctypes.c_ushort)), ("blue", ctypes.POINTER(ctypes.c_ushort))]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xrandr = ctypes.CDLL("libXrandr.so.2")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xrandr.XRRGetScreenResourcesCurrent.restype = ctypes.POINTER(ScreenResources)
    xrandr.XRRGetScreenResourcesCurrent.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xrandr.XRRFreeScreenResources.argtypes = [ctypes.POINTER(ScreenResources)]
    xrandr.XRRGetCrtcGammaSize.restype = ctypes.c_int
    xrandr.XRRGetCrtcGammaSize.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xrandr.XRRGetCrtcGamma.restype = ctypes.POINTER(CrtcGamma)
    xrandr.XRRGetCrtcGamma.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xrandr.XRRAllocGamma.restype = ctypes.POINTER(CrtcGamma)
    xrandr.XRRAllocGamma.argtypes = [ctypes.c_int]
    xrandr.XRRSetCrtcGamma.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(CrtcGamma)]
    xrandr.XRRFreeGamma.argtypes = [ctypes.POINTER(CrtcGamma)]

    display = x11.XOpenDisplay(None)
    if not display:
        print("xgamma: cannot open the display", file=sys.stderr)
        return 1
    res = xrandr.XRRGetScreenResourcesCurrent(display, x11.XDefaultRootWindow(display))
    crtcs = [res.contents.crtcs[i] for i in range(res.contents.ncrtc)] if res else []
    found = False
    for crtc in crtcs:
        size = xrandr.XRRGetCrtcGammaSize(display, crtc)
        if size <= 0:
            continue
        found = True
        if sys.argv[1:] == ["red"]:
            gamma = xrandr.XRRGetCrtcGamma(display, crtc)
            print(" ".join(str(gamma.contents.red[i]) for i in range(gamma.contents.size)))
            xrandr.XRRFreeGamma(gamma)
            break
        gamma = xrandr.XRRAllocGamma(size)
        for i in range(size):
            value = round(i * 255 * 257 / (size - 1)) if size > 1 else 65535
            gamma.contents.red[i] = gamma.contents.green[i] = gamma.contents.blue[i] = value
        xrandr.XRRSetCrtcGamma(display, crtc, gamma)
        xrandr.XRRFreeGamma(gamma)
    x11.XSync(display, 0)
    if res:
        xrandr.XRRFreeScreenResources(res)
    x11.XCloseDisplay(display)
    return 0 if found else 2


if __name__ == "__main__":
    sys.exit(main())
