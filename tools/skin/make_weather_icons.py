#!/usr/bin/env python3
"""Draws the weather pictures the weather screen's indicators show.

    python3 tools/skin/make_weather_icons.py [output folder]
    python3 tools/skin/make_weather_icons.py --help

The output folder defaults to weather/ in the project (CMake copies it beside the built
program, and installs it beside the installed one: the program looks for
weather/<icon code>.png in its own folder). The weather service names the sky with an
icon code from 0 to 47; each code gets a 128 x 128 picture drawn from one of nine
motifs by the table below, and "na.png" is shown where there is no code to show.

Transparent pixels carry the key colour &HFF00FF, like the skin's other small
pictures, so that a colour-keyed copy keeps them transparent. Needs what
make_default_skin.py needs (Python 3 and ImageMagick); the output is committed.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import make_default_skin as skin  # noqa: E402  (its drawing commands and colours)

SIZE = 128

SUN = skin.ACCENT
MOON = "#f3e3a6"
CLOUD = "#c9d0da"
CLOUD_BACK = "#8d97a5"
STORM_CLOUD = "#6f7887"
RAIN = "#5fa8f0"
SNOW = "#eef2f8"
FOG = "#9aa4b1"
EDGE = skin.BG          # the gap drawn round a shape that stands in front of another
NA = skin.FAINT

# The service's icon codes and the motif each is drawn with.
MOTIF_OF_CODE = {
    0: "storm", 1: "storm", 2: "storm", 3: "storm", 4: "storm",          # tornado .. thunderstorms
    5: "sleet", 6: "sleet", 7: "sleet", 8: "sleet",                       # rain, snow and sleet mixed
    9: "rain", 10: "sleet", 11: "rain", 12: "rain",                       # drizzle, freezing rain, showers
    13: "snow", 14: "snow", 15: "snow", 16: "snow",                       # flurries .. snow
    17: "sleet", 18: "sleet",                                             # hail, sleet
    19: "fog", 20: "fog", 21: "fog", 22: "fog",                           # dust, fog, haze, smoke
    23: "cloud", 24: "cloud", 25: "cloud", 26: "cloud",                   # blustery, windy, cold, cloudy
    27: "cloud", 28: "cloud",                                             # mostly cloudy, night and day
    29: "moon", 30: "suncloud",                                           # partly cloudy, night and day
    31: "moon", 32: "sun", 33: "moon", 34: "sun",                         # clear and fair, night and day
    35: "sleet", 36: "sun",                                               # rain and hail, hot
    37: "storm", 38: "storm", 39: "storm",                                # isolated and scattered storms
    40: "rain",                                                           # scattered showers
    41: "snow", 42: "snow", 43: "snow",                                   # heavy and scattered snow
    44: "suncloud",                                                       # partly cloudy
    45: "storm", 46: "snow", 47: "storm",                                 # thundershowers, snow showers
}
CODES = range(48)


def P(dx, dy):
    """A point of the picture in units of half its size from the centre."""
    k = SIZE / 2.0
    return (k + dx * k, k + dy * k)


def k(v):
    return v * SIZE / 2.0


def cloud(cx, cy, s, colour, edge=None):
    """A cloud centred on (cx, cy) (in units), s its width in units; with `edge`, a gap
    of that colour is drawn round it first so that it stands clear of what lies behind."""
    def shape(c, grow):
        x, y = P(cx, cy)
        w = k(s)
        return (skin.rrect(x - w / 2 - grow, y - w * 0.05 - grow, w + 2 * grow, w * 0.36 + 2 * grow,
                           w * 0.18 + grow, c)
                + skin.circle(x - w * 0.2, y, w * 0.22 + grow, c)
                + skin.circle(x + w * 0.12, y - w * 0.1, w * 0.3 + grow, c))
    return (shape(edge, k(0.06)) if edge else "") + shape(colour, 0)


def sun(cx, cy, r, colour=SUN):
    x, y = P(cx, cy)
    out = skin.circle(x, y, k(r), colour)
    for i in range(8):
        a = math.pi * i / 4
        out += skin.polyline([(x + math.cos(a) * k(r * 1.35), y + math.sin(a) * k(r * 1.35)),
                              (x + math.cos(a) * k(r * 1.75), y + math.sin(a) * k(r * 1.75))],
                             colour, k(r * 0.22))
    return out


def arc(cx, cy, r, a0, a1, through, steps=48):
    """Points of a circle from angle a0 to a1 (radians), going the way that passes
    the angle `through`."""
    two_pi = 2 * math.pi
    ccw = (a1 - a0) % two_pi
    passes = (through - a0) % two_pi <= ccw
    sweep = ccw if passes else ccw - two_pi
    return [(cx + r * math.cos(a0 + sweep * i / steps), cy + r * math.sin(a0 + sweep * i / steps))
            for i in range(steps + 1)]


def moon(cx, cy, r):
    """A crescent: the disc of radius r less a disc of radius 0.82 r moved up and right."""
    x, y = P(cx, cy)
    R = k(r)
    bx, by, br = R * 0.5, -R * 0.32, R * 0.82     # the bite, relative to the disc's centre
    d = math.hypot(bx, by)
    a = (R * R - br * br + d * d) / (2 * d)
    h = math.sqrt(R * R - a * a)
    ux, uy = bx / d, by / d
    p1 = (a * ux - h * uy, a * uy + h * ux)
    p2 = (a * ux + h * uy, a * uy - h * ux)
    away = math.atan2(-by, -bx)                   # the side of the disc the bite leaves whole
    outer = arc(0, 0, R, math.atan2(p1[1], p1[0]), math.atan2(p2[1], p2[0]), away)
    inner = arc(bx, by, br, math.atan2(p2[1] - by, p2[0] - bx), math.atan2(p1[1] - by, p1[0] - bx), away)
    return skin.poly([(x + px, y + py) for px, py in outer + inner], MOON)


def drops(colour, kind):
    """Three slanted marks under a cloud: rain strokes, snow dots or both."""
    out = ""
    for i, dx in enumerate((-0.42, 0.0, 0.42)):
        top = P(dx + 0.06, 0.38)
        bottom = P(dx - 0.08, 0.78)
        if kind == "rain" or (kind == "sleet" and i != 1):
            out += skin.polyline([top, bottom], colour, k(0.09))
        else:
            out += flake(dx - 0.01, 0.6, 0.13)
    return out


def flake(cx, cy, r):
    """A snow flake: three strokes crossing at (cx, cy)."""
    out = ""
    for i in range(3):
        a = math.pi / 2 + i * math.pi / 3
        out += skin.polyline([P(cx + r * math.cos(a), cy + r * math.sin(a)),
                              P(cx - r * math.cos(a), cy - r * math.sin(a))], SNOW, k(0.05))
    return out


def bolt():
    return skin.poly([P(0.05, 0.22), P(-0.25, 0.62), P(-0.02, 0.62), P(-0.14, 0.95),
                      P(0.26, 0.48), P(0.03, 0.48), P(0.18, 0.22)], SUN)


def motif(name):
    if name == "sun":
        return sun(0, 0, 0.42)
    if name == "moon":
        return moon(0, 0, 0.62)
    if name == "cloud":
        return cloud(0.22, -0.22, 1.1, CLOUD_BACK) + cloud(-0.08, 0.05, 1.45, CLOUD, EDGE)
    if name == "none":
        return cloud(0, 0, 1.45, NA)
    if name == "suncloud":
        return sun(-0.32, -0.3, 0.3) + cloud(0.1, 0.12, 1.4, CLOUD, EDGE)
    if name in ("rain", "snow", "sleet"):
        return cloud(0, -0.3, 1.55, CLOUD) + drops(RAIN, name)
    if name == "storm":
        return cloud(0, -0.3, 1.55, STORM_CLOUD) + drops(RAIN, "rain") + bolt()
    if name == "fog":
        out = cloud(0, -0.38, 1.3, CLOUD_BACK)
        for i, (x0, x1) in enumerate(((-0.8, 0.6), (-0.6, 0.85), (-0.85, 0.5))):
            y = 0.22 + i * 0.24
            out += skin.polyline([P(x0, y), P(x1, y)], FOG, k(0.11))
        return out
    raise ValueError("unknown motif " + name)


def draw(path, mvg):
    skin.write_alpha_picture(path, SIZE, SIZE, mvg)


def main():
    if sys.argv[1:2] in (["--help"], ["-h"]):
        print(__doc__.strip())
        return
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "weather"))
    os.makedirs(out, exist_ok=True)
    missing = [c for c in CODES if c not in MOTIF_OF_CODE]
    if missing:
        sys.exit("no motif for the codes %s" % missing)
    for code in CODES:
        draw(os.path.join(out, "%d.png" % code), motif(MOTIF_OF_CODE[code]))
    # No weather to show: a faint cloud.
    draw(os.path.join(out, "na.png"), motif("none"))
    print("wrote %d weather pictures to %s" % (len(CODES) + 1, out))


if __name__ == "__main__":
    main()
