"""Drawing commands for the shipped skin's pictures: ImageMagick's draw
language written by small functions, one shape each, and the tool and font
they are drawn with."""

import os
import shutil
import subprocess
import sys

W, H = 800, 480

def find_tool():
    """The real ImageMagick: `magick`, else /usr/bin/convert (a `convert` elsewhere on
    PATH may be a stand-in that draws nothing)."""
    for cand in (["magick"], ["/usr/bin/convert"], ["convert"]):
        exe = shutil.which(cand[0])
        if not exe:
            continue
        try:
            out = subprocess.run([exe, "-version"], capture_output=True, text=True).stdout
        except OSError:
            continue
        if "ImageMagick" in out:
            return [exe]
    sys.exit("ImageMagick not found: apt-get install -y imagemagick")


def find_font(pattern, fallback):
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", pattern],
                             capture_output=True, text=True).stdout.strip()
        if out and os.path.exists(out):
            return out
    except OSError:
        pass
    if os.path.exists(fallback):
        return fallback
    sys.exit("font not found: " + pattern)


MAGICK = find_tool()
FONT = find_font("DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

_widths = {}


def text_width(text, size):
    key = (text, size)
    if key not in _widths:
        out = subprocess.run(MAGICK + ["-font", FONT, "-pointsize", str(size),
                                       "label:" + text, "-format", "%w", "info:"],
                             capture_output=True, text=True, check=True).stdout
        _widths[key] = int(out.strip())
    return _widths[key]


# ---------------------------------------------------------------------------------
# Drawing primitives (ImageMagick drawing commands)
# ---------------------------------------------------------------------------------
def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def rrect(x, y, w, h, r, fill, stroke=None, sw=0):
    """Rounded rectangle covering pixels x .. x+w-1, y .. y+h-1."""
    s = "stroke '%s' stroke-width %s" % (stroke, f(sw)) if stroke else "stroke none"
    half = sw / 2.0 if stroke else 0.0
    return "push graphic-context fill '%s' %s roundrectangle %s,%s %s,%s %s,%s pop graphic-context\n" % (
        fill, s, f(x + half), f(y + half), f(x + w - 1 - half), f(y + h - 1 - half), f(r), f(r))


def rect(x, y, w, h, fill):
    """Plain rectangle, snapped to whole pixels so that its edges stay sharp."""
    x0, y0 = int(round(x)), int(round(y))
    x1, y1 = int(round(x + w)) - 1, int(round(y + h)) - 1
    return "push graphic-context fill '%s' stroke none rectangle %d,%d %d,%d pop graphic-context\n" % (
        fill, x0, y0, x1, y1)


def poly(points, fill):
    pts = " ".join("%s,%s" % (f(px), f(py)) for px, py in points)
    return "push graphic-context fill '%s' stroke none polygon %s pop graphic-context\n" % (fill, pts)


def polyline(points, colour, width):
    pts = " ".join("%s,%s" % (f(px), f(py)) for px, py in points)
    return ("push graphic-context fill none stroke '%s' stroke-width %s stroke-linecap round "
            "stroke-linejoin round polyline %s pop graphic-context\n") % (colour, f(width), pts)


def circle(cx, cy, r, fill):
    return "push graphic-context fill '%s' stroke none circle %s,%s %s,%s pop graphic-context\n" % (
        fill, f(cx), f(cy), f(cx + r), f(cy))


def ring(cx, cy, r, colour, width, a0=0, a1=360):
    return ("push graphic-context fill none stroke '%s' stroke-width %s stroke-linecap round "
            "ellipse %s,%s %s,%s %s,%s pop graphic-context\n") % (
        colour, f(width), f(cx), f(cy), f(r), f(r), f(a0), f(a1))


def text(cx, cy, s, size, colour):
    """Text centred on (cx, cy)."""
    s = s.replace("\\", "\\\\").replace("'", "\\'")
    return ("push graphic-context gravity center stroke none fill '%s' font '%s' font-size %s "
            "text %s,%s '%s' pop graphic-context\n") % (
        colour, FONT, f(size), f(cx - W / 2.0), f(cy - H / 2.0), s)


def text_left(x, cy, s, size, colour):
    """Text starting at x, centred vertically on cy."""
    return text(x + text_width(s, size) / 2.0, cy, s, size, colour)
