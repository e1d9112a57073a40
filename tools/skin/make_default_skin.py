#!/usr/bin/env python3
"""Draws the pictures of the shipped skin and writes its skin files.

    python3 tools/skin/make_default_skin.py [--preview FOLDER] [output folder]
    python3 tools/skin/make_default_skin.py --help

The output folder defaults to skins/default/ beside this script's project. Everything
the skin holds comes from the screen descriptions below: one description per screen
gives both the pictures and the item lines, so a button's picture and its touch
rectangle can never drift apart.

Each screen gets four pictures of 800 x 480 pixels that line up pixel for pixel:
  *_base.png  the screen without button faces (slider grooves and indicators "off")
  *_off.png   the base with every button at rest
  *_on.png    the base with every button lit, indicators "on", slider grooves lit
  *_down.png  the base with every button pressed
Small pictures with an alpha channel hold the slider fills and thumb and the play-state
icons. Fully transparent pixels carry the key colour &HFF00FF so that they stay
transparent in a colour-keyed copy too. The browser lists' row icons and the music
browser's row pictures are BMP files, which the lists load.

Needs Python 3 (standard library only), the real ImageMagick ("magick", or "convert"
from the Debian package imagemagick) and the DejaVu fonts. The output is committed, so
building and running the program need neither.
"""

import math
import os
import subprocess
import sys

# The drawing commands and the icons live in modules of their own; the names
# are read through this module too (make_weather_icons.py).
from drawing import (FONT, MAGICK, H, W, circle, f, find_font, find_tool, poly,  # noqa: F401
                     polyline, rect, ring, rrect, text, text_left, text_width)
from icons import icon


# ---------------------------------------------------------------------------------
# Look
# ---------------------------------------------------------------------------------
BG = "#111419"          # screen background
BAR = "#1a1f27"         # top bar and bottom strip
PANEL = "#171b22"       # panels behind groups of items
PANEL_EDGE = "#262d37"
WELL = "#13171c"        # list and text box wells
FACE = "#262d37"        # button at rest
FACE_EDGE = "#3a4350"
TEXT = "#e6eaf0"        # light text and icons
DIM = "#8d97a5"         # secondary text
FAINT = "#5a6370"       # indicator captions when off
GROOVE = "#2b323c"      # slider groove, switch track, lamp bars when off
ACCENT = "#f0a020"      # amber: pressed, lit and "on"
DARK = "#111419"        # text on amber
KEY = "#FF00FF"         # transparent key colour

# Label colours as red, green, blue
L_TEXT = (230, 234, 240)
L_DIM = (141, 151, 165)
L_ACCENT = (240, 160, 32)

LABEL_FONT = "Arial"    # resolved through fontconfig on the running system




# ---------------------------------------------------------------------------------
# Items. Each item knows its look on the four pictures and its skin lines.
# ---------------------------------------------------------------------------------
def q(s):
    return '"' + s + '"'


def rgb(c):
    return ",".join(str(v) for v in c)


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def no_gesture(rect_):
    """An NG line: no gesture starts here, so dragging a list or a slider stays a drag."""
    return "NG,%d,%d,%d,%d" % rect_


STATE_LOOK = {
    # state: (fill, edge, edge width, content colour)
    "off": (FACE, FACE_EDGE, 2, TEXT),
    "on": (FACE, ACCENT, 3, ACCENT),
    "down": (ACCENT, ACCENT, 2, DARK),
}


def face(x, y, w, h, state, radius, draw_content, primary=False):
    fill, edge, ew, col = STATE_LOOK[state]
    if state == "off" and primary:
        col = ACCENT
    return rrect(x + 1, y + 1, w - 2, h - 2, radius, fill, edge, ew) + draw_content(col, fill)


def content(x, y, w, h, icon_name, caption, icon_size=None, caption_size=None):
    """Icon and caption of a button: stacked in a tall button, side by side otherwise."""
    cx, cy = x + w / 2.0, y + h / 2.0

    def draw(col, hole):
        if icon_name and not caption:
            return icon(icon_name, cx, cy, icon_size or min(w, h) * 0.45, col, hole)
        if caption and not icon_name:
            return text(cx, cy, caption, caption_size or 18, col)
        isz = icon_size or 28
        csz = caption_size or 17
        if h >= 76:
            gap = 8
            total = isz + gap + csz
            top = cy - total / 2.0
            return icon(icon_name, cx, top + isz / 2.0, isz, col, hole) + \
                text(cx, top + isz + gap + csz / 2.0, caption, csz, col)
        tw = text_width(caption, csz)
        gap = 10
        total = isz + gap + tw
        left = cx - total / 2.0
        return icon(icon_name, left + isz / 2.0, cy, isz, col, hole) + \
            text_left(left + isz + gap, cy, caption, csz, col)
    return draw


class Button:
    """A B line: a touch rectangle that runs a command when released inside it."""

    def __init__(self, ident, rect_, command, icon_name=None, caption=None, icon_size=None,
                 caption_size=None, radius=12, primary=False, second=None, indicator=None):
        self.ident, self.rect, self.command = ident, rect_, command
        self.radius, self.primary, self.second = radius, primary, second
        self.indicator = indicator   # the same rectangle also shows this indicator
        self.draw = content(*rect_, icon_name, caption, icon_size, caption_size)

    def base(self):
        # A button that also shows an indicator keeps its rest look on the base, which
        # is what the indicator shows when it is off.
        return self.look("off") if self.indicator else ""

    def look(self, state):
        return face(*self.rect, state, self.radius, self.draw, self.primary)

    def lines(self):
        x, y, w, h = self.rect
        line = "%s,%d,%d,%d,%d,%s" % (self.ident, x, y, w, h, q(self.command))
        if self.second:
            line += "," + q(self.second)
        return [line]

    def indicator_lines(self):
        x, y, w, h = self.rect
        return ["I_%s,%d,%d,%d,%d,%s" % (self.ident[2:], x, y, w, h, q(self.indicator))]


class Tile(Button):
    """A main-menu tile: a big button with an icon above its caption."""

    def __init__(self, ident, rect_, command, icon_name, caption):
        super().__init__(ident, rect_, command, radius=18)
        x, y, w, h = rect_
        cx = x + w / 2.0

        # A caption too long for the tile at 22 points is set smaller ("Satellite radio").
        size = 22 if text_width(caption, 22) <= w - 16 else 18

        def draw(col, hole):
            # The lowest 36 pixels stay free for a label (the Note tile shows the note there).
            return icon(icon_name, cx, y + 46, 56, col, hole) + text(cx, y + 98, caption, size, col)
        self.draw = draw


class Key(Button):
    """A K line: an on-screen keyboard key that types one character (the shifted one
    while shift or caps is on)."""

    def __init__(self, ident, rect_, normal, shifted, main, corner=None, size=28):
        super().__init__(ident, rect_, normal, radius=10)
        self.normal, self.shifted = normal, shifted
        x, y, w, h = rect_
        cx, cy = x + w / 2.0, y + h / 2.0

        def draw(col, hole):
            out = text(cx, cy + 2, main, size, col)
            if corner:
                out += text(x + 16, y + 16, corner, 13, DIM if col == TEXT else col)
            return out
        self.draw = draw

    # Key numbers of the keys whose character is not their own key number
    KEY_NUMBERS = {"-": 189, ".": 190, "*": 106, "#": 222}

    def lines(self):
        x, y, w, h = self.rect
        key_number = self.KEY_NUMBERS.get(self.normal, ord(self.normal.upper()))
        return ["%s,%d,%d,%d,%d,%d,%d,%d,%s" % (self.ident, x, y, w, h, key_number,
                                               ord(self.normal), ord(self.shifted),
                                               q(self.normal))]


class Indicator:
    """An I line. Off is drawn on the base, on on the lit picture."""

    def __init__(self, ident, rect_, code, style, caption="", icon_name=None):
        self.ident, self.rect, self.code, self.style, self.caption = ident, rect_, code, style, caption
        self.icon_name = icon_name

    def draw(self, on):
        x, y, w, h = self.rect
        cx, cy = x + w / 2.0, y + h / 2.0
        if self.style == "toggle":      # a box with an icon or caption and a lamp bar
            edge = ACCENT if on else FACE_EDGE
            col = ACCENT if on else DIM
            out = rrect(x + 1, y + 1, w - 2, h - 2, 12, PANEL, edge, 2)
            if self.icon_name:
                out += icon(self.icon_name, cx, cy - 6, 30, col, PANEL)
            else:
                out += text(cx, cy - 5, self.caption, 16, col)
            out += rrect(x + 22, y + h - 14, w - 44, 6, 3, ACCENT if on else GROOVE)
            return out
        if self.style == "switch":      # sliding switch
            tw, th = 84, 40
            tx, ty = cx - tw / 2.0, cy - th / 2.0
            out = rrect(tx, ty, tw, th, th / 2.0, ACCENT if on else GROOVE)
            kx = tx + tw - th / 2.0 if on else tx + th / 2.0
            out += circle(kx, cy, th / 2.0 - 5, TEXT if on else DIM)
            return out
        if self.style == "lamp":        # status lamp with a word
            if on:
                out = rrect(x + 1, y + 9, w - 2, h - 18, (h - 18) / 2.0 - 1, ACCENT)
            else:
                out = rrect(x + 1, y + 9, w - 2, h - 18, (h - 18) / 2.0 - 1, BG, GROOVE, 2)
            return out + text(cx, cy, self.caption, 15, DARK if on else FAINT)
        if self.style == "switchbox":   # a box that switches: caption, its state below, lamp bar
            edge = ACCENT if on else FACE_EDGE
            out = rrect(x + 1, y + 1, w - 2, h - 2, 12, FACE, edge, 3 if on else 2)
            out += text(cx, y + 20, self.caption, 17, ACCENT if on else TEXT)
            return out + rrect(x + 22, y + h - 12, w - 44, 5, 2.5, ACCENT if on else GROOVE)
        if self.style == "picture":     # a frame the program draws a picture into
            return rrect(x, y, w, h, 12, WELL, PANEL_EDGE, 1)
        if self.style == "cover":       # the cover, with a placeholder while there is none
            return rrect(x, y, w, h, 14, WELL, PANEL_EDGE, 1) + \
                icon("music", cx, cy, min(w, h) * 0.4, GROOVE, WELL)
        if self.style == "contact":     # a contact's picture, with a placeholder while there is none
            return rrect(x, y, w, h, 14, WELL, PANEL_EDGE, 1) + \
                icon("person", cx, cy, min(w, h) * 0.5, GROOVE, WELL)
        raise ValueError(self.style)

    def base(self):
        return self.draw(False)

    def lit(self):
        return self.draw(True)

    def lines(self):
        x, y, w, h = self.rect
        return ["%s,%d,%d,%d,%d,%s" % (self.ident, x, y, w, h, q(self.code))]


TRACK_H = 28
GROOVE_H = 12
THUMB_W = 20
# A meter (a slider that only shows a level) ends its fill in a slim tip, not a knob.
METER_TIP = "meter_tip.png"
METER_TIP_W = 4


class Slider:
    """A horizontal slider line: the groove is on the base, the amber fill picture and
    the thumb are drawn by the program over it."""

    def __init__(self, ident, track, touch, code, fill_name, thumb="knob.png", thumb_w=THUMB_W):
        self.ident, self.track, self.touch, self.code, self.fill_name = ident, track, touch, code, fill_name
        self.thumb, self.thumb_w = thumb, thumb_w

    def groove(self, colour, edge=None):
        x, y, w, h = self.track
        gy = y + (h - GROOVE_H) / 2.0
        return rrect(x, gy, w, GROOVE_H, GROOVE_H / 2.0, colour, edge, 2 if edge else 0)

    def base(self):
        return self.groove(GROOVE)

    def lit(self):
        return self.groove(GROOVE, ACCENT)

    def lines(self):
        tx, ty, tw, th = self.track
        ax, ay, aw, ah = self.touch
        return ["%s,%d,%d,%d,%d,%d,%d,%d,%d,H,%s,%s,%d,%s,%s" % (
            self.ident, tx, ty, tw, th, ax, ay, aw, ah, q(self.fill_name), q(self.thumb),
            self.thumb_w, q(self.code), q("")), no_gesture(self.touch)]


class Label:
    """An L line: text the program fills in from a value code."""

    def __init__(self, ident, rect_, colour, size, code, mode="left", bold=False):
        self.ident, self.rect, self.colour, self.size = ident, rect_, colour, size
        self.code, self.mode, self.bold = code, mode, bold

    def lines(self):
        x, y, w, h = self.rect
        font = LABEL_FONT + (":B" if self.bold else "")
        return ["%s,%d,%d,%d,%d,%d,%d,%d,%d,%s,%s,%s" % (
            self.ident, x, y, w, h, *self.colour, self.size, q(font), q(self.code), q(self.mode))]


LIST_TEXT = (230, 234, 240)
LIST_DIR = (255, 210, 122)
LIST_SEL_BACK = (240, 160, 32)
LIST_SEL = (17, 20, 25)


class PlayList:
    """The play list (23-field list line) on a dark well."""

    def __init__(self, rect_, size=14):
        self.rect, self.size = rect_, size

    def base(self):
        x, y, w, h = self.rect
        return rrect(x - 4, y - 4, w + 8, h + 8, 10, WELL)

    def lines(self):
        x, y, w, h = self.rect
        # 5-7 text, 8-13 not read, 14-16 selected background, 17-19 selected text,
        # 20 opaque highlight, 21 font size, 22 font
        return ["S_PL,%d,%d,%d,%d,%s,%s,%s,%s,%s,1,%d,%s" % (
            x, y, w, h, rgb(LIST_TEXT), rgb(LIST_DIR), rgb(LIST_DIR), rgb(LIST_SEL_BACK),
            rgb(LIST_SEL), self.size, q(LABEL_FONT)), no_gesture(self.rect)]


class BrowserList(PlayList):
    """The browser list: its look line (alignment 0, a display mode, square row icons)
    and its 26-field list line. A list in the fast mode (display mode 3) also gets row
    pictures: an IL line names the picture of the other rows and of the selected row,
    drawn at the list's width and one row's height (icon height + 4), so that the
    program stretches neither; it draws the row icons into them and the text over them."""

    def __init__(self, rect_, size=20, mode=1, icon_size=40, limit=1, drag=70, top_speed=50):
        super().__init__(rect_, size)
        self.mode, self.icon_size = mode, icon_size
        self.limit, self.drag, self.top_speed = limit, drag, top_speed

    def fast(self):
        return self.mode == 3

    def base(self):
        if not self.fast():
            return super().base()
        # A panel in the colour of the rows, which cover all of it but its edge.
        x, y, w, h = self.rect
        return rrect(x - 4, y - 4, w + 8, h + 8, 10, PANEL, PANEL_EDGE, 1)

    def row_height(self):
        return self.icon_size + 4

    def row_pictures(self):
        """(other rows, selected row) file names."""
        return ("row_other.bmp", "row_selected.bmp") if self.fast() else ()

    def lines(self):
        x, y, w, h = self.rect
        # 5-10 not read, 11-13 folders, 14-16 files, 17-19 selected background,
        # 20-22 selected text, 23 opaque highlight, 24 font size, 25 font
        out = ["SD,0,%d,%d,%d" % (self.mode, self.icon_size, self.icon_size),
               "S_DL,%d,%d,%d,%d,%s,%s,%s,%s,%s,%s,1,%d,%s" % (
                   x, y, w, h, rgb(LIST_TEXT), rgb(LIST_DIR), rgb(LIST_DIR), rgb(LIST_TEXT),
                   rgb(LIST_SEL_BACK), rgb(LIST_SEL), self.size, q(LABEL_FONT))]
        if self.fast():
            # list, other rows, selected row, end row (none), ends (1: it stops at both),
            # slowing in hundredths of a pixel a frame, top speed in pixels a frame
            other, selected = self.row_pictures()
            out.append("IL,DL,%s,%s,,%d,%d,%d" % (other, selected, self.limit, self.drag, self.top_speed))
        return out + [no_gesture(self.rect)]

    def row_picture(self, selected):
        """A row: the panel colour with a separator inset from both ends (so the corner
        the program reads for the list's empty space stays the panel colour); the
        selected row is an amber bar on it, for the selected text's dark colour."""
        w, rh = self.rect[2], self.row_height()
        out = rect(0, 0, w, rh, PANEL)
        if selected:
            out += rrect(2, 3, w - 4, rh - 6, 8, ACCENT)
        return out + rect(ROW_INSET, rh - 1, w - 2 * ROW_INSET, 1, PANEL_EDGE)


ROW_INSET = 8           # the separator between two rows stops this far from either end


class PhoneList(PlayList):
    """The phone screens' list of contacts, calls or text messages (a P line of 21
    fields) on a dark well."""

    def lines(self):
        x, y, w, h = self.rect
        # 5-7 text, 8-10 not read, 11-13 selected background, 14-16 selected text,
        # 17 opaque highlight, 18 font size, 19 font, 20 alignment (0: left)
        return ["PB,%d,%d,%d,%d,%s,0,0,0,%s,%s,1,%d,%s,0" % (
            x, y, w, h, rgb(LIST_TEXT), rgb(LIST_SEL_BACK), rgb(LIST_SEL), self.size, q(LABEL_FONT)),
            no_gesture(self.rect)]


class TextBox:
    """A T line: an input box; its name is the tag the program finds it by (the
    keyboard's line, a phone number typed, a contact's field)."""

    def __init__(self, rect_, size, name, ident="T_INPUT", edge=ACCENT):
        self.rect, self.size, self.name, self.ident, self.edge = rect_, size, name, ident, edge

    def base(self):
        x, y, w, h = self.rect
        return rrect(x - 8, y - 6, w + 16, h + 12, 12, WELL, self.edge, 2)

    def lines(self):
        x, y, w, h = self.rect
        return ["%s,%d,%d,%d,%d,%s,%s,%d,%s,%s" % (
            self.ident, x, y, w, h, rgb(L_TEXT), rgb(hex_rgb(WELL)), self.size, q(LABEL_FONT), q(self.name))]


class Deco:
    """Drawn on every picture and nothing else: panels, bars, small icons."""

    def __init__(self, mvg):
        self.mvg = mvg

    def base(self):
        return self.mvg


class Picture:
    """An IMG line: a small picture the program draws over the screen when it loads."""

    def __init__(self, rect_, filename, icon_name):
        self.rect, self.filename, self.icon_name = rect_, filename, icon_name

    def lines(self):
        x, y, w, h = self.rect
        return ["IMG,%d,%d,%d,%d,%s" % (x, y, w, h, q(self.filename))]


class Idle:
    """An IDL line: after this many seconds without a touch the screen sends IDLE."""

    def __init__(self, seconds):
        self.seconds = seconds

    def lines(self):
        return ["IDL,%d" % self.seconds]


WHEEL_BAND = 60     # the program's press zones are bands this wide along the wheel's edges


class Wheel:
    """A jog wheel (a T line of 23 fields): turning it moves the selection of the
    screen's list; a press in one of its nine zones runs that zone's command, a held
    press the command of the zone plus 9."""

    def __init__(self, rect_, zones):
        self.rect, self.zones = rect_, zones

    def base(self):
        x, y, w, h = self.rect
        cx, cy, r = x + w / 2.0, y + h / 2.0, min(w, h) / 2.0 - 2
        out = circle(cx, cy, r, FACE) + ring(cx, cy, r - 1, FACE_EDGE, 2)
        out += ring(cx, cy, r - 24, GROOVE, 2)
        for name, dy in (("up", -1), ("down", 1)):
            out += icon(name, cx, cy + dy * (r - 14), 18, DIM, FACE)
        return out + circle(cx, cy, 14, ACCENT) + circle(cx, cy, 6, FACE)

    def lines(self):
        x, y, w, h = self.rect
        return ["T_WHEEL,%d,%d,%d,%d," % (x, y, w, h)
                + ",".join(q(self.zones.get(zone, "")) for zone in range(18))]


class AppArea:
    """An A line: the rectangle an outside program's window is laid over. The
    pictures show an empty well there, with a word on what comes."""

    def __init__(self, rect_, caption, note=None):
        self.rect, self.caption, self.note = rect_, caption, note

    def base(self):
        if self.caption is None:    # a hole over it shows what lies beneath instead
            return ""
        x, y, w, h = self.rect
        out = rrect(x + 8, y + 4, w - 16, h - 8, 10, WELL)
        if not self.note:
            return out + text(x + w / 2.0, y + h / 2.0, self.caption, 18, DIM)
        # A second, smaller line below the caption.
        return out + text(x + w / 2.0, y + h / 2.0 - 16, self.caption, 18, DIM) + \
            text(x + w / 2.0, y + h / 2.0 + 16, self.note, 15, DIM)

    def lines(self):
        x, y, w, h = self.rect
        return ["A,%d,%d,%d,%d" % (x, y, w, h)]


class CutOut:
    """A C line: the screen's window is cut away over this rectangle, so that what lies
    beneath it (the map, the video form's picture) shows through. The pictures show an
    empty well with a caption there, or black without one."""

    def __init__(self, rect_, caption=None):
        self.rect, self.caption = rect_, caption

    def base(self):
        x, y, w, h = self.rect
        if self.caption is None:
            return rect(x, y, w, h, "#000000")
        return rect(x, y, w, h, WELL) + text(x + w / 2.0, y + h / 2.0, self.caption, 18, DIM)

    def lines(self):
        return ["C,%d,%d,%d,%d" % self.rect]


class Include:
    """Items kept in a file of their own that screens include with an INC line; they
    are drawn on the pictures of every screen that includes them."""

    def __init__(self, filename, summary, items):
        self.filename, self.summary, self.items = filename, summary, items

    def lines(self):
        return ["INC " + self.filename]


def panel(x, y, w, h):
    return Deco(rrect(x, y, w, h, 14, PANEL, PANEL_EDGE, 1))


def top_bar():
    return Deco(rect(0, 0, W, 72, BAR) + rect(0, 72, W, 2, ACCENT))


# ---------------------------------------------------------------------------------
# Screens
# ---------------------------------------------------------------------------------
class Screen:
    def __init__(self, filename, prefix, name, summary, items, icons=False, options=(), size=(W, H),
                 file_icon="icon_media.bmp"):
        self.filename, self.prefix, self.name, self.summary = filename, prefix, name, summary
        self.items, self.icons, self.options = items, icons, list(options)
        self.file_icon = file_icon      # the browser list's icon of a file row
        # A menu shown over another screen is smaller; the program centres it.
        self.size = size

    def pictures(self):
        names = [self.prefix + "_base.png", self.prefix + "_off.png",
                 self.prefix + "_on.png", self.prefix + "_down.png"]
        if self.icons:
            names += ["icon_folder.bmp", self.file_icon]
        return names

    def all_items(self):
        """The screen's items with those of its includes in their place."""
        out = []
        for item in self.items:
            out += item.items if isinstance(item, Include) else [item]
        return out

    def includes(self):
        return [item for item in self.items if isinstance(item, Include)]


# What the bottom bar names, chosen by the source (the "activesourceid" variable): a
# song's title and artist; on the radios their own title alone (the frequency and
# preset, the channel's artist and song), since "tagartist" there is still the
# paused song's. Ids: 0 none yet, 1 HD Radio, 2 Radio, 3 XM, 4 Sirius, 5 Audio,
# 6 Video, 7 DVD, 8 TV.
SONG_TITLE = "trackname||= \u2013 ||tagartist"
NOW_PLAYING = "byvar;activesourceid;" + "<<".join(
    [SONG_TITLE, "trackname", "trackname", "trackname", "trackname", SONG_TITLE, SONG_TITLE, "trackname",
     "trackname"])

# The bottom bar of every screen but the keyboards: what plays, from where, and the volume.
BOTTOM_BAR = Include("bottom_bar.inc", "the bottom bar: the playing source and track and the volume", [
    Deco(rect(0, 408, W, 72, BAR) + rect(0, 408, W, 1, PANEL_EDGE)),
    # 14 pt: the longest source name, "Sirius Radio", fits the width.
    Label("L_SOURCE", (16, 424, 112, 40), L_ACCENT, 14, "activesource", bold=True),
    # The player's state beside the title: a song that does not play shows STOP.
    Indicator("I_PLAYSTATE", (136, 412, 64, 64), "status", "picture"),
    Label("L_NOWPLAYING", (208, 420, 304, 48), L_TEXT, 18, NOW_PLAYING, "scroll-left"),
    Button("B_VOLDOWN", (520, 412, 64, 64), "vol-", "volminus", icon_size=30),
    Slider("S_VOLUME", (592, 430, 120, TRACK_H), (592, 412, 120, 64), "master", "fill_volume.png"),
    Button("B_VOLUP", (720, 412, 64, 64), "vol+", "volplus", icon_size=30),
])


def title_button(ident, command, icon_name, caption):
    """The optional button of a title bar, between the title and the clock."""
    return Button(ident, (440, 4, 112, 64), command, icon_name, caption, icon_size=22, caption_size=16)


def sub_screen_frame(title, extra=None, title_width=288, bottom_bar=True, title_code=None):
    """Title bar of every screen but the main menu and the keyboards (Back, title, an
    optional button, clock, Home) and the bottom bar. With title_code the title shows
    what that value reads, scrolling, instead of the fixed title."""
    items = [top_bar(),
             Button("B_BACK", (8, 4, 120, 64), "exit", "back", "Back", icon_size=24),
             Label("L_TITLE", (144, 18, title_width, 36), L_TEXT, 22, title_code or "=" + title,
                   "scroll-left" if title_code else "left", bold=True),
             Label("L_CLOCK", (600, 18, 80, 36), L_TEXT, 20, "time", "hh:nn", bold=True),
             Button("B_HOME", (688, 4, 104, 64), "main", "home", "Home", icon_size=24)]
    if bottom_bar:
        items.append(BOTTOM_BAR)
    if extra:
        items.append(extra)
    return items


def side_column(buttons, x=640, w=144, h=72, top=84, pitch=80):
    """A column of buttons down the right-hand side."""
    return [Button(ident, (x, top + i * pitch, w, h), cmd, ico, cap, icon_size=24, caption_size=16)
            for i, (ident, cmd, ico, cap) in enumerate(buttons)]


# The main menu and the More screen: 4 x 2 tiles each, every subsystem in a fixed
# place. A place whose screens are not part of the skin yet stays empty (None), so
# that a tile added later never moves the others.
TILE_W, TILE_H, TILE_GAP_X, TILE_GAP_Y = 180, 148, 16, 12
TILE_LEFT, TILE_TOP = 16, 84


def tile_rect(place):
    return (TILE_LEFT + (place % 4) * (TILE_W + TILE_GAP_X), TILE_TOP + (place // 4) * (TILE_H + TILE_GAP_Y),
            TILE_W, TILE_H)


def tiles(places):
    return [Tile(ident, tile_rect(i), cmd, ico, cap)
            for i, place in enumerate(places) if place for ident, cmd, ico, cap in [place]]


MENU_TILES = [
    ("B_MUSIC", "load;audio_player.skin", "music", "Music"),
    ("B_RADIO", "menu;sources.skin", "radio", "Radio"),
    ("B_NAVIGATION", "load;navigation.skin", "compass", "Navigation"),
    ("B_PHONE", "rozed", "phone", "Phone"),
    ("B_VIDEO", "load;video_player.skin", "film", "Video"),
    ("B_BROWSE", "load;audio_browser.skin", "folder", "Browse"),
    ("B_SETTINGS", "load;settings.skin", "gear", "Settings"),
    ("B_MORE", "load;more.skin", "more", "More"),
]

MORE_TILES = [
    ("B_WEATHER", "weather", "weather", "Weather"),
    ("B_WEB", "web", "web", "Web"),
    ("B_PLUGINS", "pluginmgr", "plugin", "Plug-ins"),
    ("B_SATELLITE", "menu;sources.skin", "satellite", "Satellite radio"),
    ("B_TV", "load;tv.skin", "tv", "TV"),
    ("B_NOTE", "osktovar;note", "pencil", "Note"),
    # The main menu's exit: the exit mode of dw.ini ("exit" on any other screen goes back).
    ("B_EXIT", "main||exit", "power", "Exit"),
    None,
]


def menu_screen():
    items = [top_bar(), BOTTOM_BAR, Picture((16, 12, 48, 48), "logo.png", "logo")] + tiles(MENU_TILES)
    items += [
        Label("L_TITLE", (72, 18, 260, 36), L_TEXT, 24, "=Dashwright", bold=True),
        Label("L_DATE", (340, 24, 240, 28), L_DIM, 16, "date", "ddd d mmmm"),  # "Wed 30 September" fits
        Label("L_CLOCK", (600, 14, 184, 44), L_TEXT, 28, "time", "hh:nn", bold=True),
    ]
    # Other screens slide away downwards to uncover the menu.
    return Screen("menu.skin", "menu", "Main Menu",
                  "main menu: the first screen, with a tile for every other screen", items,
                  options=["/EFFECTIN=9"])


def more_screen():
    x, y, w, h = tile_rect(MORE_TILES.index(next(t for t in MORE_TILES if t and t[0] == "B_NOTE")))
    items = sub_screen_frame("More") + tiles(MORE_TILES) + [
        # The lowest 36 pixels of the Note tile show the note.
        Label("L_NOTE", (x + 8, y + 112, w - 16, 26), L_ACCENT, 16, "=$note$", "center"),
    ]
    return Screen("more.skin", "more", "More",
                  "more: the screens that do not fit on the main menu, the note and the exit", items)


def weather_screen():
    """The weather of one place: now on the left and along the top, five days below."""
    items = sub_screen_frame("Weather", title_button("B_HOMEWEATHER", "reloadhomeweather", "weather", "My town")) + [
        Idle(60),
        Indicator("I_WICON", (24, 88, 128, 128), "wicon", "picture"),
        Label("L_PLACE", (168, 90, 424, 32), L_TEXT, 20, "w_dnam", "scroll-left", bold=True),
        Label("L_UPDATED", (600, 88, 184, 28), L_DIM, 14, "w_lsup_short", "right"),
        Label("L_TEMP", (168, 128, 200, 56), L_TEXT, 40, "w_tmp", bold=True),
        Label("L_SKY", (376, 136, 408, 32), L_TEXT, 20, "w_t", "scroll-left"),
        # Wind, humidity and pressure side by side above the forecast.
        Label("L_WIND", (168, 188, 232, 28), L_DIM, 18, "w_wind"),
        Label("L_HUMIDITY", (408, 188, 136, 28), L_DIM, 18, "w_hmid"),
        Label("L_PRESSURE", (552, 188, 232, 28), L_DIM, 18, "w_bar", "right"),
        Button("B_RELOAD", (640, 236, 144, 72), "reloadweather", "reload", "Refresh", icon_size=24,
               caption_size=16),
    ]
    for d in range(5):
        x = 24 + d * 120
        items += [
            panel(x, 236, 112, 164),
            Label("L_DAY%d" % d, (x + 2, 240, 108, 24), L_TEXT, 14, "w_%dday_short" % d, "center"),
            Indicator("I_DAY%dICON" % d, (x + 24, 266, 64, 64), "w%ddayicon" % d, "picture"),
            Label("L_HI%d" % d, (x + 2, 332, 108, 24), L_TEXT, 16, "w_%dday_hi" % d, "center", bold=True),
            Label("L_LOW%d" % d, (x + 2, 354, 108, 22), L_DIM, 14, "w_%dday_low" % d, "center"),
            Label("L_RAIN%d" % d, (x + 2, 374, 108, 22), L_ACCENT, 14, "w_%dday_ppcp" % d, "center"),
        ]
    return Screen("weather.skin", "weather", "Weather",
                  "weather: the place, the weather now and five days of forecast", items)


def web_screen():
    """The web browser's window over the left of the screen; back, forward and
    scrolling down the right (held, Up and Down scroll line by line). Under the
    window, seen only while there is none, which setting names the browser."""
    items = sub_screen_frame("Web", title_button("B_ADDRESS", "weburl", "keypad", "Address")) + [
        AppArea((0, 80, 632, 320), "The web browser shows here",
                "No browser set up? Set browserpath in dw.ini."),
    ] + side_column([("B_WEBBACK", "webback", "left", "Back"), ("B_WEBFORWARD", "webforward", "right", "Forward"),
                     ("B_WEBUP", "webup", "up", "Up"), ("B_WEBDOWN", "webdown", "down", "Down")])
    return Screen("wbrowser.skin", "web", "Web",
                  "web: the web browser's window, with back, forward and scrolling", items)


def audio_screen():
    # Browse beside List: with nothing in the play list, Play plays nothing, and the
    # line between the times says where music is chosen (no code tells an empty list:
    # "playlistcount" counts its one empty entry).
    browse = Button("B_BROWSE", (332, 4, 104, 64), "load;audio_browser.skin", "folder", "Browse", icon_size=20,
                    caption_size=16)
    items = sub_screen_frame("Now Playing", title_button("B_LIST", "load;playlist.skin", "list", "List"),
                             title_width=184) + [
        browse,
        # 14 pt over 360 px: the line at 16 pt in 288 px lost both its ends. Its box reaches
        # into the times' boxes but not their texts ("00:00:00" at most).
        Label("L_HINT", (340, 262, 360, 28), L_DIM, 14, "=Empty list? Browse chooses music.", "center"),
        Indicator("I_COVER", (24, 88, 216, 216), "albumart", "cover"),
        Label("L_TRACK", (256, 88, 448, 44), L_TEXT, 26, "trackname", "scroll-left", bold=True),
        Indicator("I_STATUS", (720, 88, 64, 64), "status", "picture"),
        Label("L_ARTIST", (256, 140, 448, 32), L_TEXT, 20, "tagartist", "scroll-left"),
        Label("L_ALBUM", (256, 176, 528, 28), L_DIM, 18, "tagalbum", "scroll-left"),
        Slider("S_SONGPOS", (256, 228, 528, TRACK_H), (256, 212, 528, 64), "songpos", "fill_songpos.png"),
        Label("L_POSITION", (256, 262, 120, 28), L_DIM, 16, "currenttracktime"),
        Label("L_LENGTH", (664, 262, 120, 28), L_DIM, 16, "tracktime", "right"),
    ]
    # "prevdir" and "nextdir" play the first song of the folder before or after.
    row = [("repeat", None), ("B_PREVDIR", "prevdir"), ("B_PREV", "prev"), ("B_PLAY", "play"), ("B_PAUSE", "pause"),
           ("B_STOP", "stop"), ("B_NEXT", "next"), ("B_NEXTDIR", "nextdir"), ("shuffle", None)]
    for i, (ident, cmd) in enumerate(row):
        r = (16 + i * 86, 316, 80, 80)
        if cmd:
            items.append(Button(ident, r, cmd, cmd, icon_size=36))
        else:
            items.append(Indicator("I_" + ident.upper(), r, ident, "toggle", icon_name=ident))
    return Screen("audio_player.skin", "audio", "Audio Player",
                  "audio player: cover, title, artist, album, position and transport", items)


def browser_screen():
    items = sub_screen_frame("Browse", title_button("B_PLAYER", "load;audio_player.skin", "music", "Player")) + [
        Idle(60),
        Deco(rrect(20, 112, 568, 288, 10, WELL)),
        # The folder shown, or inside the library the category entered.
        Label("L_PATH", (24, 84, 560, 28), L_DIM, 14, "dlheading", "scroll-left"),
        # The fast mode: the rows follow the finger, a throw glides on, five rows of 56
        # pixels show at a time.
        BrowserList((24, 116, 560, 280), mode=3, icon_size=52),
        Button("B_UP", (600, 84, 184, 72), "back", "folderup", "Up", icon_size=26, caption_size=18),
        Wheel((600, 164, 184, 156), {1: "up", 7: "down", 3: "pgup", 5: "pgdown", 4: "select",
                                     10: "up", 16: "down"}),
        Button("B_SELECT", (600, 328, 88, 72), "select", "play", icon_size=30, primary=True),
        Button("B_ADD", (696, 328, 88, 72), "add1", "plus", icon_size=28),
    ]
    return Screen("audio_browser.skin", "browser", "Audio Browser",
                  "browser list: folders and music files to play or add to the play list",
                  items, icons=True)


def playlist_screen():
    # Browse heads the column: an empty list is filled from the browser.
    items = sub_screen_frame("Playlist", title_button("B_CLEAR", "clearlist", "clear", "Clear"),
                             title_width=140) + [
        Idle(60),
        Label("L_COUNT", (288, 22, 148, 28), L_DIM, 18, "tracknumber||= / ||playlistcount", "right"),
        PlayList((24, 84, 600, 312), size=20),
    ] + side_column([("B_BROWSE", "load;audio_browser.skin", "folder", "Browse"), ("B_PLAY", "play", "play", "Play"),
                     ("B_REMOVE", "minus1", "minus", "Remove"), ("B_PGUP", "pgup", "up", "Page"),
                     ("B_PGDN", "pgdown", "down", "Page")], h=64, pitch=64)
    return Screen("playlist.skin", "playlist", "Playlist",
                  "play list: the entries to play, one to start, remove or page through", items)


def switch_button(ident, rect_, code, caption, state_colour=L_DIM):
    """A button that switches something on and off: it lights up (an indicator over its
    own rectangle) while on, and a label on it says "On" or "Off". A narrow one stacks
    its caption over the state, a wide one puts the state on the right."""
    x, y, w, h = rect_
    button = Button(ident, rect_, code, indicator=code)
    wide = w >= 200
    if wide:
        state = Label("L_%sSTATE" % ident[2:], (x + w - 64, y + 18, 48, 28), state_colour, 16,
                      "byind;%s;=Off<<=On" % code, "right")
        cy = y + h / 2.0

        def draw(col, hole):
            return text_left(x + 18, cy, caption, 17, col)
    else:
        state = Label("L_%sSTATE" % ident[2:], (x + 4, y + 36, w - 8, 24), state_colour, 14,
                      "byind;%s;=Off<<=On" % code, "center")

        def draw(col, hole):
            return text(x + w / 2.0, y + 21, caption, 17, col)
    button.draw = draw
    return [button, state]


def radio_screen():
    """The FM/AM radio: the tuned station on a panel at the top left (band, frequency,
    signal, RDS name, programme type and text), the tuning buttons below it, the
    presets on the right. The title bar's extra button opens the presets' menu."""
    items = sub_screen_frame("Radio", title_button("B_FUNCTION", "function", "list", "Presets"),
                             title_width=280) + [
        panel(12, 80, 456, 116), panel(480, 80, 308, 36),
        Label("L_BAND", (28, 92, 48, 30), L_ACCENT, 18, "fmam", bold=True),
        Label("L_FREQ", (80, 78, 220, 56), L_TEXT, 40, "frequence", "right", bold=True),
        Label("L_UNIT", (308, 97, 64, 30), L_DIM, 18, "mhzkhz"),
        # The signal meter only shows the level: a touch on it changes nothing.
        Label("L_SIGNALCAP", (384, 86, 72, 22), L_DIM, 14, "=Signal", "center"),
        Slider("S_SIGNAL", (384, 112, 72, TRACK_H), (380, 84, 80, 64), "rsignal", "fill_signal.png",
               METER_TIP, METER_TIP_W),
        # Name and programme type on one line, the station's text on a line of its
        # own below them (about 11 pixels apart), not on the name's baseline.
        Label("L_RDSNAME", (28, 134, 280, 28), L_TEXT, 20, "rdsname", bold=True),
        Label("L_PTY", (316, 136, 140, 26), L_ACCENT, 16, "pty", "right"),
        Label("L_RDSTEXT", (28, 164, 428, 24), L_DIM, 14, "rdstext", "scroll-left"),
        # The preset tuned and its name above the list.
        Label("L_PRESET", (488, 84, 40, 28), L_ACCENT, 18, "preset", "right", bold=True),
        Label("L_STATION", (540, 84, 240, 28), L_TEXT, 18, "station", "scroll-left", bold=True),
        PlayList((484, 124, 300, 136), size=18),
    ]
    rows = [[("B_SEEKDOWN", "seekdown", "seekdown", "Seek", None), ("B_FINEDOWN", "finedown", "finedown", "Step", None),
             ("B_FINEUP", "fineup", "fineup", "Step", None), ("B_SEEKUP", "seekup", "seekup", "Seek", None)],
            [("B_TUNE", "tune", "keypad", "Tune", None), ("B_SCAN", "scan", "scan", "Scan", "scan"),
             ("B_STORE", "addpreset", "star", "Store", None), ("B_MUTE", "mute", "volmute", "Mute", "mastermute")]]
    for row, y in zip(rows, (204, 272)):
        for i, (ident, cmd, ico, cap, lamp) in enumerate(row):
            items.append(Button(ident, (12 + i * 116, y, 108, 64), cmd, ico, cap, icon_size=22,
                                caption_size=16, indicator=lamp))
    items += [
        Indicator("I_STEREO", (12, 340, 108, 64), "stereo", "lamp", "STEREO"),
        Indicator("I_TP", (128, 340, 108, 64), "tp", "lamp", "TP"),
    ]
    items += switch_button("B_TA", (244, 340, 108, 64), "ta", "TA")
    items += switch_button("B_AF", (360, 340, 108, 64), "af", "AF")
    items += [
        Button("B_PRESETDOWN", (480, 272, 150, 64), "presetdown", "left", "Preset", icon_size=20,
               caption_size=16),
        Button("B_PRESETUP", (638, 272, 150, 64), "presetup", "right", "Preset", icon_size=20,
               caption_size=16),
    ]
    items += switch_button("B_PRESETMODE", (480, 340, 308, 64), "presetmode", "Preset mode")
    return Screen("radio_player.skin", "radio", "Radio",
                  "radio: frequency, signal and station texts, tuning, seeking, the RDS switches and presets",
                  items)


MENU_W, MENU_H = 400, 320


def radio_function_menu():
    """The presets' menu, opened over the radio screen by its Presets button: add the
    station tuned, rename or delete the preset chosen in the list, search the band for
    stations, switch to a list that is not kept (Local), or close it."""
    items = [Deco(rect(0, 0, MENU_W, MENU_H, ACCENT) + rect(2, 2, MENU_W - 4, MENU_H - 4, BAR)),
             Label("L_TITLE", (20, 12, 240, 32), L_TEXT, 20, "=Presets", bold=True),
             Label("L_STATION", (260, 16, 124, 28), L_DIM, 16, "station", "right")]
    buttons = [("B_ADD", "add", "plus", "Add", None), ("B_MODIFY", "modify", "pencil", "Rename", None),
               ("B_DELETE", "delete", "minus", "Delete", None), ("B_SEARCH", "scan", "scan", "Search", None),
               ("B_LOCAL", "local", "list", "Local", "local"), ("B_CANCEL", "cancel", "clear", "Cancel", None)]
    for i, (ident, cmd, ico, cap, lamp) in enumerate(buttons):
        items.append(Button(ident, (16 + (i % 2) * 192, 56 + (i // 2) * 84, 176, 76), cmd, ico, cap,
                            icon_size=26, caption_size=17, indicator=lamp))
    return Screen("radio_menu_function.skin", "radiomenu", "Radio Presets Menu",
                  "radio presets menu: add, rename, delete, search, the local list, shown over the radio screen",
                  items, size=(MENU_W, MENU_H))


def settings_button_rect(i):
    """The buttons below the system values: three in a row, two rows."""
    return (412 + (i % 3) * 128, 236 + (i // 3) * 84, 120, 76)


def speech_switch(rect_):
    """Spoken output on and off: touching the box switches it, the text under its
    caption says which."""
    x, y, w, h = rect_
    return [Indicator("I_VOICE", rect_, "voice", "switchbox", "Speech"),
            Label("L_VOICESTATE", (x + 4, y + 34, w - 8, 24), L_DIM, 14, "byind;voice;=Off<<=On", "center")]


def settings_screen():
    items = sub_screen_frame("Settings") + [Idle(60), panel(412, 84, 376, 144)]
    for i, (ident, cap, code) in enumerate([("REPEAT", "Repeat", "repeat"),
                                            ("SHUFFLE", "Shuffle", "shuffle"),
                                            ("MUTE", "Mute", "mastermute")]):
        y = 96 + i * 76
        # Labels write their text from the top: the caption's box is centred on the switch.
        # The switch's state in words follows it ("=": fixed texts, not value codes).
        items += [Label("L_" + ident, (24, y + 14, 200, 36), L_TEXT, 20, "=" + cap),
                  Indicator("I_" + ident, (232, y, 96, 64), code, "switch"),
                  Label("L_" + ident + "STATE", (336, y + 18, 60, 32), L_DIM, 16,
                        "byind;%s;=Off<<=On" % code)]
    items += [
        Label("L_DIMMER", (24, 316, 200, 24), L_TEXT, 16, "=Screen dimmer"),
        Slider("S_DIMMER", (24, 356, 372, TRACK_H), (24, 340, 372, 64), "dimmer", "fill_dimmer.png"),
    ]
    info = [("VERSION", "Version", "dwver"), ("MEMORY", "Memory", "mem"),
            ("SCREENS", "Screens", "screencount"), ("SKIN", "Skin", "=$skinname$")]
    for i, (ident, cap, code) in enumerate(info):
        y = 96 + i * 32
        items += [Label("L_" + ident + "CAP", (424, y, 120, 28), L_DIM, 16, "=" + cap),
                  Label("L_" + ident, (548, y, 236, 28), L_TEXT, 16, code)]
    buttons = [("B_DAYNIGHT", "lighting", "daynight", "Day / Night"),
               ("B_RELOAD", "reloadskin", "reload", "Reload skin"),
               ("B_SKINS", "load;skin_browser.skin", "skins", "Skins"),
               ("B_QUIT", "quit", "power", "Quit"),
               None,    # the speech switch
               ("B_SAY", "say;Dashwright speaking", "say", "Say")]
    for i, button in enumerate(buttons):
        if button:
            ident, cmd, ico, cap = button
            items.append(Button(ident, settings_button_rect(i), cmd, ico, cap, icon_size=24, caption_size=16))
    items += speech_switch(settings_button_rect(buttons.index(None)))
    return Screen("settings.skin", "settings", "Settings",
                  "settings: repeat, shuffle, mute, screen dimmer, day/night look, skins and system values",
                  items)


def skin_browser_screen():
    items = sub_screen_frame("Skins") + [
        Idle(60),
        Deco(rrect(20, 80, 608, 320, 10, WELL)),
        BrowserList((24, 84, 600, 312), mode=1, icon_size=48),
    ] + side_column([("B_SELECT", "select", "play", "Use"), ("B_PGUP", "pgup", "up", "Page"),
                     ("B_PGDN", "pgdown", "down", "Page")])
    return Screen("skin_browser.skin", "skins", "Skin Browser",
                  "skin browser: the skin folders beside this one; Use loads the chosen skin",
                  items, icons=True)


def plugins_screen():
    """The plug-ins: a list of them, the chosen one's version, load type, description
    and whether it is on, and buttons that switch it on and off."""
    chosen = "$dlpluginname$"
    # The count ends 40 pixels short of the clock, so the two never read as one text.
    items = sub_screen_frame("Plug-ins", title_width=248) + [
        Idle(60),
        Label("L_COUNT", (400, 22, 160, 28), L_DIM, 18, "=Plug-ins: ||pluginmgr|count", "right"),
        Deco(rrect(20, 80, 608, 252, 10, WELL)),
        BrowserList((24, 84, 600, 244), mode=1, icon_size=48),
        panel(20, 336, 608, 68),
        Indicator("I_ENABLED", (28, 338, 96, 64), "pluginmgr|enabled|" + chosen, "switch"),
        Label("L_VERSION", (132, 344, 128, 26), L_TEXT, 16, "pluginmgr|version|" + chosen, bold=True),
        Label("L_LOADTYPE", (132, 372, 128, 26), L_DIM, 14, "pluginmgr|loadtype|" + chosen),
        Label("L_DESCRIPTION", (268, 344, 352, 52), L_TEXT, 16, "pluginmgr|description|" + chosen,
              "scroll-left"),
    ] + side_column([("B_ENABLE", "pluginmgr;enable|" + chosen, "play", "Enable"),
                     ("B_DISABLE", "pluginmgr;disable|" + chosen, "stop", "Disable"),
                     ("B_PGUP", "pgup", "up", "Page"), ("B_PGDN", "pgdown", "down", "Page")])
    return Screen("pluginmgr.skin", "plugins", "Plug-ins",
                  "plug-ins: the installed plug-ins, the chosen one's details, switching it on and off",
                  items, icons=True)


def osk_screen():
    # Ten keys across: 76 pixels wide with 4 pixels between them fill the 800 pixels.
    pitch, kw, kh, x0 = 80, 76, 72, 2
    ys = [88, 166, 244, 322, 400]

    def at(col, row):
        return (x0 + col * pitch, ys[row], kw, kh)

    items = [Deco(rect(0, 0, W, 80, BAR) + rect(0, 80, W, 1, PANEL_EDGE)),
             TextBox((14, 16, 548, 48), 20, "osk"),
             # What the keyboard asks for, under the input box.
             Label("L_PROMPT", (14, 65, 548, 22), L_DIM, 14, "oskprompt", "left"),
             Button("B_CLEAR", (580, 8, 106, 64), "cleartext", "clear", "Clear", icon_size=18,
                    caption_size=15),
             Button("B_CANCEL", (692, 8, 106, 64), "cancel", None, "Cancel", caption_size=17)]
    shifted_digits = dict(zip("1234567890", "+@#/%&*()="))
    for i, d in enumerate("1234567890"):
        items.append(Key("K_" + d, at(i, 0), d, shifted_digits[d], d, corner=shifted_digits[d]))
    for row, letters in ((1, "qwertyuiop"), (2, "asdfghjkl"), (3, "zxcvbnm")):
        offset = 1 if row == 3 else 0
        for i, ch in enumerate(letters):
            items.append(Key("K_" + ch.upper(), at(i + offset, row), ch, ch.upper(), ch.upper()))
    y4 = ys[4]
    items += [
        Key("K_MINUS", at(8, 3), "-", "_", "-", corner="_"),
        Key("K_DOT", at(9, 3), ".", ",", ".", corner=","),
        Button("B_BACKSPACE", at(9, 2), "backspace", "backspace", icon_size=30, radius=10),
        Button("B_SHIFT", at(0, 3), "shift", "shift", icon_size=30, radius=10, indicator="shift"),
        Button("B_CAPS", (2, y4, 136, kh), "caps", "caps", "Caps", icon_size=22,
               caption_size=15, radius=10, indicator="caps"),
        Button("B_LEFT", (142, y4, 96, kh), "left", "left", icon_size=24, radius=10),
        Button("B_SPACE", (242, y4, 316, kh), "space", None, "Space", caption_size=16, radius=10),
        Button("B_RIGHT", (562, y4, 96, kh), "right", "right", icon_size=24, radius=10),
        Button("B_ENTER", (662, y4, 136, kh), "enter", "enter", "Enter", icon_size=26,
               caption_size=18, radius=10, primary=True),
    ]
    return Screen("osk.skin", "osk", "Keyboard",
                  "on-screen keyboard: letters, digits, editing keys and the input box", items)


def numosk_screen():
    items = [Deco(rect(0, 0, W, 80, BAR) + rect(0, 80, W, 1, PANEL_EDGE)),
             TextBox((48, 16, 704, 48), 24, "numosk")]
    keys = "123456789.0"
    for i, ch in enumerate(keys):
        col, row = i % 3, i // 3
        ident = "K_DOT" if ch == "." else "K_" + ch
        items.append(Key(ident, (40 + col * 128, 92 + row * 96, 120, 88), ch, ch, ch, size=34))
    items += [
        Button("B_BACKSPACE", (296, 380, 120, 88), "backspace", "backspace", icon_size=36),
        Button("B_CLEAR", (448, 92, 160, 88), "cleartext", "clear", "Clear", icon_size=20,
               caption_size=16),
        Button("B_CANCEL", (620, 92, 160, 88), "cancel", None, "Cancel", caption_size=18),
        Button("B_ENTER", (448, 188, 332, 184), "enter", "enter", "Enter", icon_size=44,
               caption_size=24, primary=True),
        Button("B_LEFT", (448, 380, 160, 88), "left", "left", icon_size=28),
        Button("B_RIGHT", (620, 380, 160, 88), "right", "right", icon_size=28),
    ]
    return Screen("numosk.skin", "numosk", "Number Pad",
                  "numeric keypad: digits and a decimal point for frequencies and numbers",
                  items)


# ---------------------------------------------------------------------------------
# Navigation: the GPS and sensors screen, the map's overlay and its menus, the place
# search, the route list, the map browser, the favourites and the country list.
# ---------------------------------------------------------------------------------
NAV_PICTURE = 96        # the compass and maneuver pictures: the indicators' size
# The heading's pictures, named after the compass sector the program reads, and the
# angle their needle points to; "NA" while there is no fix.
COMPASS_PICTURES = [("N", 0), ("NE", 45), ("E", 90), ("SE", 135), ("S", 180), ("SW", 225), ("W", 270),
                    ("NW", 315), ("NA", None)]
# The maneuver pictures the "direction" indicator shows, by file name.
MANEUVER_PICTURES = ["Straight", "TurnLeft", "TurnRight", "UTurn", "RoundaboutTurn", "RoundaboutLeft",
                     "RoundaboutRight", "RoundaboutStraight", "KeepLeft", "KeepRight", "ExitToRoundabout",
                     "Arrive", "Empty", "NoSolution", "Unknown"]


def nav_frame(s):
    """The well every compass and maneuver picture sits in, as the base draws it."""
    return rect(0, 0, s, s, PANEL) + rrect(0, 0, s, s, 12, WELL, PANEL_EDGE, 1)


def nav_text(cx, cy, s_, size, colour, s=NAV_PICTURE):
    """Text centred on (cx, cy) of a picture of s x s pixels."""
    return text(cx - s / 2.0 + W / 2.0, cy - s / 2.0 + H / 2.0, s_, size, colour)


def compass_picture(angle, s=NAV_PICTURE):
    c, r = s / 2.0, s * 0.4
    out = nav_frame(s) + ring(c, c, r, GROOVE, 3)
    for i, letter in enumerate("NESW"):
        a = math.radians(90 * i)
        out += nav_text(c + (r - 10) * math.sin(a), c - (r - 10) * math.cos(a) + 1, letter, 14,
                    ACCENT if letter == "N" else DIM)
    if angle is None:
        return out + nav_text(c, c, "?", 22, FAINT)
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)
    vx, vy = -uy, ux

    def Q(t, u):
        return (c + (t * ux + u * vx) * r, c + (t * uy + u * vy) * r)
    return out + poly([Q(0.75, 0), Q(0, 0.2), Q(-0.55, 0), Q(0, -0.2)], TEXT) + \
        poly([Q(0.75, 0), Q(0, 0.2), Q(0, -0.2)], ACCENT)


def arrow_path(points, s, c):
    """A road drawn as a thick line with an arrow head at its last point."""
    k = s / 2.0
    pts = [(k + x * k, k + y * k) for x, y in points]
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    d = math.hypot(x1 - x0, y1 - y0) or 1
    ux, uy = (x1 - x0) / d, (y1 - y0) / d
    vx, vy = -uy, ux
    head = 0.28 * k
    tip = (x1 + ux * head, y1 + uy * head)
    return polyline(pts, c, 0.2 * k) + poly([tip, (x1 + vx * head, y1 + vy * head),
                                            (x1 - vx * head, y1 - vy * head)], c)


def maneuver_picture(name, s=NAV_PICTURE):
    k = s / 2.0
    out = nav_frame(s)
    c = ACCENT
    if name == "Straight":
        return out + arrow_path([(0, 0.7), (0, -0.45)], s, c)
    if name in ("TurnLeft", "TurnRight"):
        m = -1 if name == "TurnLeft" else 1
        return out + arrow_path([(-0.2 * m, 0.7), (-0.2 * m, -0.15), (0.4 * m, -0.15)], s, c)
    if name in ("KeepLeft", "KeepRight"):
        m = -1 if name == "KeepLeft" else 1
        return out + polyline([(k, k + 0.7 * k), (k, k - 0.6 * k)], GROOVE, 0.16 * k) + \
            arrow_path([(0, 0.7), (0, 0.2), (0.35 * m, -0.3)], s, c)
    if name == "UTurn":
        return out + arrow_path([(0.3, 0.7), (0.3, -0.3), (0, -0.55), (-0.3, -0.3), (-0.3, 0.25)], s, c)
    if name.startswith("Roundabout") or name == "ExitToRoundabout":
        out += ring(k, k + 0.1 * k, 0.3 * k, c, 0.14 * k) + polyline([(k, k + 0.85 * k), (k, k + 0.42 * k)], c, 0.2 * k)
        exits = {"RoundaboutLeft": [(-0.3, 0.1), (-0.6, 0.1)], "RoundaboutRight": [(0.3, 0.1), (0.6, 0.1)],
                 "RoundaboutStraight": [(0, -0.2), (0, -0.5)], "RoundaboutTurn": [(-0.12, 0.38), (-0.12, 0.6)],
                 "ExitToRoundabout": [(0.22, -0.12), (0.45, -0.4)]}
        return out + arrow_path(exits[name], s, c)
    if name == "Arrive":
        return out + rect(k - 0.35 * k, k - 0.7 * k, 0.1 * k, 1.4 * k, c) + \
            poly([(k - 0.25 * k, k - 0.7 * k), (k + 0.55 * k, k - 0.45 * k), (k - 0.25 * k, k - 0.2 * k)], c)
    if name == "NoSolution":
        return out + ring(k, k, 0.55 * k, c, 0.14 * k) + polyline([(k - 0.38 * k, k + 0.38 * k),
                                                                  (k + 0.38 * k, k - 0.38 * k)], c, 0.14 * k)
    if name == "Unknown":
        return out + nav_text(k, k, "?", 40, c)
    if name == "Empty":
        return out
    raise ValueError("unknown maneuver " + name)


def write_navigation_pictures(out):
    """The heading's compass pictures and the maneuver pictures, as JPEG files under
    the names the program asks for."""
    s = NAV_PICTURE
    pictures = [(sector + ".JPG", compass_picture(angle)) for sector, angle in COMPASS_PICTURES]
    pictures += [("MM_%s.jpg" % name, maneuver_picture(name)) for name in MANEUVER_PICTURES]
    for name, mvg in pictures:
        run(["-size", "%dx%d" % (s, s), "xc:" + PANEL] + draw_args(mvg)
            + ["-strip", "-quality", "92", "-sampling-factor", "1x1", "JPEG:" + os.path.join(out, name)])


def caption(rect_, words):
    """A small caption over a value."""
    return Label("L_CAP%d_%d" % rect_[:2], rect_, L_DIM, 14, "=" + words)


def navigation_screen():
    """The car's place, speed and heading, the next turn and the sensors; the map,
    the favourites, the place search and the day/night switch."""
    items = sub_screen_frame("Navigation", title_button("B_DAYNIGHT", "gamma", None, "Day / Night")) + [
        panel(12, 80, 400, 216), panel(420, 80, 208, 216), panel(12, 304, 616, 98),
        caption((24, 88, 184, 22), "Latitude"), caption((216, 88, 184, 22), "Longitude"),
        Label("L_LAT", (24, 110, 184, 32), L_TEXT, 20, "gpslat", bold=True),
        Label("L_LON", (216, 110, 184, 32), L_TEXT, 20, "gpslon", bold=True),
        caption((24, 150, 120, 22), "Speed"), caption((148, 150, 120, 22), "Heading"),
        caption((272, 150, 128, 22), "Altitude"),
        Label("L_SPEED", (24, 172, 120, 30), L_ACCENT, 18, "gpsspd", bold=True),
        Label("L_HEADING", (148, 172, 120, 30), L_TEXT, 18, "gpshdg"),
        Label("L_ALTITUDE", (272, 172, 128, 30), L_TEXT, 18, "gpsalt"),
        caption((24, 212, 120, 22), "Satellites"), caption((148, 212, 252, 22), "Place"),
        Label("L_SATS", (24, 234, 120, 30), L_TEXT, 18, "gpssat"),
        Label("L_PLACE", (148, 234, 252, 30), L_TEXT, 18, "currentcity||=, ||currentstate", "scroll-left"),
        Indicator("I_HEADING", (428, 116, NAV_PICTURE, NAV_PICTURE), "heading", "picture"),
        Indicator("I_DIRECTION", (524, 116, NAV_PICTURE, NAV_PICTURE), "direction", "picture"),
        Label("L_HEADINGCAP", (428, 222, 96, 22), L_DIM, 14, "=Heading", "center"),
        Label("L_DIRECTIONCAP", (524, 222, 96, 22), L_DIM, 14, "=Next turn", "center"),
        caption((24, 312, 132, 22), "Temperature 1"), caption((168, 312, 132, 22), "Temperature 2"),
        caption((312, 312, 120, 22), "Battery"), caption((448, 312, 168, 22), "Processor"),
        Label("L_TEMP1", (24, 340, 132, 30), L_TEXT, 16, "temp1", bold=True),
        Label("L_TEMP2", (168, 340, 132, 30), L_TEXT, 16, "temp2", bold=True),
        Label("L_VOLT1", (312, 340, 120, 30), L_TEXT, 16, "volt1", bold=True),
        # The processor meter only shows the load: a touch on it changes nothing.
        Slider("S_CPU", (448, 350, 168, TRACK_H), (444, 334, 176, 64), "cpu", "fill_cpu.png",
               METER_TIP, METER_TIP_W),
    ] + side_column([("B_MAP", "mappoint", "map", "Map"), ("B_FAVOURITES", "favorites", "star", "Favourites"),
                     ("B_FIND", "load;mappoint_gps_location.skin", "scan", "Find place"),
                     ("B_LOCATE", "locate", "target", "Locate")])
    return Screen("navigation.skin", "nav", "Navigation",
                  "navigation: the car's place, speed and heading, the next turn, the sensors, the map and the place search",
                  items)


MAP_COLUMN_X = W - 144      # the map shows left of the overlay's button column


MAP_STATUS_H = 40           # the map window's own status row: lamp, satellites, position, speed, street
MAP_BAR_TOP = MAP_STATUS_H  # the overlay's title bar lies under that row, never over it
MAP_BAR_BOTTOM = MAP_BAR_TOP + 74


def map_overlay_screen():
    """Laid over the map: the map window's status row along the top stays in view (cut
    out), the overlay's title bar lies under it, the map area is cut out below, the
    buttons stay on the right. The auto-zoom switch in the title bar shows whether the
    map's scale follows the speed; a zoom by hand turns that off, a touch on the switch
    turns it on again. It has no idle line: the map hides it when it is left untouched."""
    top = MAP_BAR_TOP
    items = [CutOut((0, 0, W, MAP_STATUS_H)),
             Deco(rect(0, top, W, 72, BAR) + rect(0, top + 72, W, 2, ACCENT)),
             Button("B_BACK", (8, top + 4, 120, 64), "exit", "back", "Back", icon_size=24),
             Label("L_TITLE", (144, top + 18, 152, 36), L_TEXT, 22, "=Map", bold=True),
             Indicator("I_AUTOZOOM", (304, top + 4, 128, 64), "mapautozoom", "switchbox", "Auto zoom"),
             Button("B_NIGHT", (440, top + 4, 112, 64), "nightmode", "daynight", "Night", icon_size=22,
                    caption_size=16),
             Label("L_CLOCK", (600, top + 18, 80, 36), L_TEXT, 20, "time", "hh:nn", bold=True),
             Button("B_HOME", (688, top + 4, 104, 64), "main", "home", "Home", icon_size=24),
             CutOut((0, MAP_BAR_BOTTOM, MAP_COLUMN_X, H - MAP_BAR_BOTTOM), "The map shows here"),
             Deco(rect(MAP_COLUMN_X, MAP_BAR_BOTTOM, W - MAP_COLUMN_X, H - MAP_BAR_BOTTOM, BAR))]
    items += side_column([("B_ZOOMIN", "zoom+", "plus", "Zoom in"), ("B_ZOOMOUT", "zoom-", "minus", "Zoom out"),
                          ("B_ROUTE", "route", "route", "Route"), ("B_VIEW", "view", "list", "View"),
                          ("B_MODE", "mode", "target", "Position")], x=MAP_COLUMN_X + 4, w=136, h=64,
                         top=MAP_BAR_BOTTOM + 4, pitch=72)
    return Screen("mappoint_gps.skin", "mapovl", "Map",
                  "map overlay: the map's status row kept in view, the buttons laid over the map, which shows "
                  "through the cut-out", items)


def map_menu(filename, prefix, name, title, summary, buttons):
    """A menu over the map: two columns of buttons, "exit" closing it last."""
    rows = (len(buttons) + 1) // 2
    size = (MENU_W, 56 + rows * 84 + 8)
    items = [Deco(rect(0, 0, size[0], size[1], ACCENT) + rect(2, 2, size[0] - 4, size[1] - 4, BAR)),
             Label("L_TITLE", (20, 12, 360, 32), L_TEXT, 20, "=" + title, bold=True)]
    for i, (ident, cmd, ico, cap) in enumerate(buttons):
        wide = i == len(buttons) - 1 and len(buttons) % 2 == 1
        items.append(Button(ident, (16 + (i % 2) * 192, 56 + (i // 2) * 84, 368 if wide else 176, 76), cmd,
                            ico, cap, icon_size=26, caption_size=17))
    return Screen(filename, prefix, name, summary, items, size=size)


def map_route_menu():
    return map_menu("mappoint_menu_route.skin", "maproute", "Map Route Menu", "Route",
                    "map route menu: the waypoints, guidance, a place to show, saving and opening maps",
                    [("B_ROUTE", "route", "list", "Waypoints"), ("B_CALCULATE", "calculate", "play", "Guide"),
                     ("B_CLEAR", "clear", "clear", "Clear"), ("B_SHOW", "showlocation", "target", "Show place"),
                     ("B_SAVE", "save", "pencil", "Save map"), ("B_IMPORT", "import", "folder", "Open map"),
                     ("B_CLOSE", "exit", "back", "Close")])


def map_view_menu():
    return map_menu("mappoint_menu_view.skin", "mapview", "Map View Menu", "View",
                    "map view menu: the route's directions, their pane and the list's centre",
                    [("B_ROUTEINFO", "routeinfo", "route", "Directions"), ("B_ROUTELIST", "routelist", "list", "Pane"),
                     ("B_CENTER", "center", "target", "Centre"), ("B_CLOSE", "exit", "back", "Close")])


def map_position_menu():
    return map_menu("mappoint_menu_pos.skin", "mappos", "Map Position Menu", "Position",
                    "map position menu: guidance, the position pointer and the zoom by speed",
                    [("B_ROUTING", "routing", "play", "Guidance"), ("B_OFF", "off", "clear", "Hide car"),
                     ("B_POS", "pos", "target", "Show car"), ("B_AUTOZOOM", "autozoom", "scan", "Auto zoom"),
                     ("B_CLOSE", "exit", "back", "Close")])


def list_screen(filename, prefix, name, title, summary, buttons, extra=None, list_rect=(24, 84, 600, 312),
                file_icon="icon_media.bmp"):
    """A list on the left, its buttons down the right; file_icon marks its rows."""
    x, y, w, h = list_rect
    items = sub_screen_frame(title) + [Deco(rrect(x - 4, y - 4, w + 8, h + 8, 10, WELL)),
                                       BrowserList(list_rect, mode=1, icon_size=48)]
    return Screen(filename, prefix, name, summary, items + (extra or []) + side_column(buttons), icons=True,
                  file_icon=file_icon)


def place_search_screen():
    """The address to look for, field by field, the places found, and what to do with one."""
    items = []
    for i, (word, cap) in enumerate([("street", "Street"), ("city", "City"), ("postcode", "Postcode"),
                                     ("country", "Country")]):
        y = 84 + i * 80
        items += [Button("B_" + word.upper(), (12, y, 120, 72), word, None, cap, caption_size=16),
                  Label("L_" + word.upper(), (140, y + 22, 172, 30), L_TEXT, 16, word, "scroll-left")]
    return list_screen("mappoint_gps_location.skin", "mapfind", "Find Place", "Find place",
                       "place search: street, city, postcode and country, the places found, nearby places and favourites",
                       [("B_SEARCH", "search", "scan", "Search"), ("B_NEARBY", "nearby", "target", "Nearby"),
                        ("B_ADDFAV", "addfav", "star", "Favourite"), ("B_SELECT", "select", "route", "To route")],
                       items, list_rect=(324, 84, 300, 312), file_icon="icon_place.bmp")


def route_list_screen():
    return list_screen("mappoint_route_list.skin", "maproutes", "Route List", "Waypoints",
                       "route list: the route's waypoints in order, moved, removed or put in the best order",
                       [("B_MOVEUP", "moveup", "up", "Earlier"), ("B_MOVEDOWN", "movedown", "down", "Later"),
                        ("B_REMOVE", "remove", "minus", "Remove"), ("B_OPTIMIZE", "optimize", "reload", "Best order")],
                       file_icon="icon_place.bmp")


def map_browser_screen():
    return list_screen("mappoint_map_browser.skin", "mapfiles", "Map Browser", "Open map",
                       "map browser: the maps saved in the Maps folder; Open opens the chosen one",
                       [("B_SELECT", "select", "map", "Open"), ("B_PGUP", "pgup", "up", "Page"),
                        ("B_PGDN", "pgdown", "down", "Page")])


def favourites_screen():
    return list_screen("favorites.skin", "favs", "Favourites", "Favourites",
                       "favourites: the places kept; one joins the route or is deleted",
                       [("B_SELECT", "select", "route", "To route"), ("B_DELFAV", "delfav", "minus", "Delete"),
                        ("B_PGUP", "pgup", "up", "Page"), ("B_PGDN", "pgdown", "down", "Page")],
                       file_icon="icon_place.bmp")


def country_list_screen():
    return list_screen("list.skin", "countries", "Country List", "Country",
                       "country list: the countries of the open map; Choose takes the chosen one",
                       [("B_SELECT", "select", "play", "Choose"), ("B_PGUP", "pgup", "up", "Page"),
                        ("B_PGDN", "pgdown", "down", "Page"), ("B_CLOSE", "exit", "back", "Close")])


NAVIGATION_SCREENS = [navigation_screen, map_overlay_screen, map_route_menu, map_view_menu, map_position_menu,
                      place_search_screen, route_list_screen, map_browser_screen, favourites_screen,
                      country_list_screen]
# The video screens: the film fills the screen between the title bar and the control
# strip; the strip and the title bar hide with the screen, and a touch on the picture
# brings them back.
VIDEO_AREA = (0, 72, 800, 328)
VIDEO_STRIP_Y = 400


def video_player_screen():
    """The video screen: no bottom bar, the picture is the screen. Its A line and its
    hole cover the same rectangle, so the video form's picture shows through; the
    position slider and the transport buttons lie in the strip below it."""
    items = sub_screen_frame("Video", title_button("B_FILMS", "load;video_browser.skin", "film", "Films"),
                             bottom_bar=False, title_code="trackname")
    # With no film in the list the picture stays black and the title empty: the line
    # under the title says where a film is chosen (no code tells an empty video list,
    # and the hole shows the video form, not the screen, so the line cannot lie there).
    for item in items:
        if isinstance(item, Label) and item.ident == "L_TITLE":
            item.rect = (144, 6, item.rect[2], 36)
    items += [
        Label("L_HINT", (144, 44, 288, 22), L_DIM, 14, "=No film? Films chooses one.", "left"),
        Deco(rect(0, VIDEO_STRIP_Y, W, H - VIDEO_STRIP_Y, BAR) + rect(0, VIDEO_STRIP_Y, W, 1, PANEL_EDGE)),
        AppArea(VIDEO_AREA, None),
        CutOut(VIDEO_AREA),
        Slider("S_VIDEOPOS", (16, 404, 292, TRACK_H), (16, 400, 292, 64), "videopos", "fill_videopos.png"),
        Label("L_POSITION", (16, 436, 120, 28), L_DIM, 16, "currenttracktime"),
        Label("L_LENGTH", (188, 436, 120, 28), L_DIM, 16, "tracktime", "right"),
    ]
    # Held, "prev" and "next" repeat and so wind through the film.
    row = [("B_PREV", "prev", "prev"), ("B_PLAY", "play", "play"), ("B_PAUSE", "pause", "pause"),
           ("B_STOP", "stop", "stop"), ("B_NEXT", "next", "next"), ("B_ZOOM", "zoom", "zoom"),
           ("B_HIDE", "hidecontrols", "hide")]
    for i, (ident, cmd, ico) in enumerate(row):
        items.append(Button(ident, (320 + i * 68, 408, 64, 64), cmd, ico, icon_size=30))
    # The play state, in the clock's place: the film's own time is in the strip.
    items = [item for item in items if not (isinstance(item, Label) and item.code == "time")]
    items.append(Indicator("I_STATUS", (600, 4, 64, 64), "status", "picture"))
    return Screen("video_player.skin", "video", "Video Player",
                  "video player: the film between the title bar and its controls, position and zoom", items)


def video_browser_screen():
    """The films of videopath: "select" plays the list from the chosen film and goes
    back to the video screen; Now showing goes back without choosing."""
    # Back to the film that plays, without choosing another; its caption alone fills the button.
    now_showing = Button("B_NOWSHOWING", (440, 4, 112, 64), "exit", None, "Now showing", caption_size=15)
    items = sub_screen_frame("Videos", now_showing) + [
        Deco(rrect(20, 112, 568, 288, 10, WELL)),
        Label("L_PATH", (24, 84, 560, 28), L_DIM, 14, "dlpath", "scroll-left"),
        BrowserList((24, 116, 560, 280), mode=3, icon_size=52),
        Button("B_UP", (600, 84, 184, 72), "back", "folderup", "Up", icon_size=26, caption_size=18),
        Button("B_SELECT", (600, 164, 184, 72), "select", "play", "Play", icon_size=26, caption_size=18,
               primary=True),
    ] + switch_button("B_SHUFFLE", (600, 244, 184, 72), "shufflevideo", "Shuffle")
    return Screen("video_browser.skin", "vbrowser", "Video Browser",
                  "video browser: the films of the video folder; Play plays from the chosen one",
                  items, icons=True, file_icon="icon_film.bmp")


def tv_screen():
    """TV mode: the TV viewer's window over the left, the channels (the player's list
    while the screen shows) on the right with channel down and up below them."""
    items = sub_screen_frame("TV") + [
        AppArea((16, 84, 472, 316), "The TV picture shows here"),
        PlayList((508, 88, 272, 220), size=18),
        Button("B_CHDOWN", (504, 328, 136, 72), "prev", "down", "Channel", icon_size=22, caption_size=16),
        Button("B_CHUP", (648, 328, 136, 72), "next", "up", "Channel", icon_size=22, caption_size=16),
    ]
    return Screen("tv.skin", "tv", "TV", "TV: the TV viewer's picture, the channels, channel down and up", items)


# The satellite radio screens: one for each service (XM and Sirius), laid out
# alike and told apart by their words' prefix, the menu of favourites lists
# each opens, and the sources menu that the menu's Radio tile opens.
SATELLITE_SIGNAL_FILL = "fill_satsignal.png"    # both services' four signal meters share one size


class SatelliteSide:
    def __init__(self, prefix, title, skin, lists_skin, picture):
        self.prefix, self.title, self.skin, self.lists_skin, self.picture = prefix, title, skin, lists_skin, picture

    def word(self, rest):
        return self.prefix + rest


XM_SIDE = SatelliteSide("xm", "XM Radio", "xm.skin", "xmfavlist.skin", "xm")
SIRIUS_SIDE = SatelliteSide("sr", "Sirius", "sirius.skin", "srfavlist.skin", "sirius")


class ServiceCover(Indicator):
    """The channel's picture, with the service's name in the frame while there is none."""

    def __init__(self, ident, rect_, name):
        super().__init__(ident, rect_, "albumart", "cover")
        self.name = name

    def draw(self, on):
        x, y, w, h = self.rect
        return rrect(x, y, w, h, 14, WELL, PANEL_EDGE, 1) + text(x + w / 2.0, y + h / 2.0, self.name, 18, GROOVE)


def stacked_button(ident, rect_, command, icon_name, caption, indicator=None):
    """A small button with its icon above a 14-point caption (the plain button puts
    them side by side below 76 pixels, which does not fit 88 pixels across)."""
    x, y, w, h = rect_
    button = Button(ident, rect_, command, indicator=indicator)
    cx = x + w / 2.0
    top = y + (h - 22 - 6 - 14) / 2.0

    def draw(col, hole):
        return icon(icon_name, cx, top + 11, 22, col, hole) + text(cx, top + 22 + 6 + 7, caption, 14, col)
    button.draw = draw
    return button


def satellite_favourites_button(side, rect_):
    """Selects the next favourites list; the list's name shows under its caption."""
    x, y, w, h = rect_
    button = Button("B_FAV", rect_, side.word("fav"))

    def draw(col, hole):
        return text(x + w / 2.0, y + 18, "Lists", 16, col)
    button.draw = draw
    return [button, Label("L_FAV", (x + 4, y + 34, w - 8, 24), L_ACCENT, 14,
                          side.word("listname"), "scroll-center")]


def satellite_screen(side):
    """A satellite service: its channels in the play list (a tap tunes), the list
    and tuning buttons beside it, the tuned channel's picture, number, name, genre and
    song on the right with the two signal meters, stepping, mute and the favourites
    lists below them. The title bar's extra button opens the sources menu."""
    # The channel rows ("001.Channel 1 / Artist 1-1 / Song 1") take the whole
    # left half at 16 points, so that they end inside the list (the lists draw no
    # ellipsis); the list's buttons stand in a row below it.
    items = sub_screen_frame(side.title, title_button("B_SOURCES", "menu;sources.skin", "radio", "Sources")) + [
        PlayList((24, 84, 448, 240), size=16),
        stacked_button("B_TUNE", (24, 336, 106, 64), "tune", "keypad", "Tune"),
        stacked_button("B_RECALL", (138, 336, 106, 64), "recall", "back", "Recall"),
        stacked_button("B_NEWLIST", (252, 336, 106, 64), side.word("newlist"), "plus", "New list"),
        stacked_button("B_DELLIST", (366, 336, 106, 64), side.word("dellist"), "clear", "Delete"),
        ServiceCover("I_ART", (496, 84, 96, 96), "SIRIUS" if side is SIRIUS_SIDE else "XM"),
    ]
    if side is SIRIUS_SIDE:
        # The antenna's state (two lines) under the station: number and name move up.
        items += [
            Label("L_CHANNEL", (600, 82, 184, 36), L_TEXT, 24, "tracknumber", bold=True),
            Label("L_STATION", (600, 116, 184, 28), L_TEXT, 18, "srstation", "scroll-left", bold=True),
            Label("L_ANTENNA", (600, 142, 184, 42), L_DIM, 14, "srantenna", "wrap"),
        ]
    else:
        items += [
            Label("L_CHANNEL", (600, 84, 184, 44), L_TEXT, 28, "tracknumber", bold=True),
            Label("L_STATION", (600, 132, 184, 32), L_TEXT, 18, "xmstation", "scroll-left", bold=True),
        ]
    items += [
        Label("L_GENRE", (496, 184, 288, 24), L_ACCENT, 16, side.word("genre"), "scroll-left"),
        Label("L_SONG", (496, 210, 288, 26), L_DIM, 16, "tagartist||= \u2013 ||tagtitle", "scroll-left"),
        # The signal meters only show the level (0 to 3): a touch on them changes nothing.
        Slider("S_SATSIGNAL", (496, 242, 136, 14), (496, 200, 136, 64), side.word("sat"),
               SATELLITE_SIGNAL_FILL, METER_TIP, METER_TIP_W),
        Slider("S_TERSIGNAL", (648, 242, 136, 14), (648, 200, 136, 64), side.word("ter"),
               SATELLITE_SIGNAL_FILL, METER_TIP, METER_TIP_W),
        Button("B_PREV", (496, 264, 88, 64), "prev", "prev", icon_size=28),
        stacked_button("B_MUTE", (596, 264, 88, 64), side.word("mute"), "volmute", "Mute",
                       indicator=side.word("mute")),
        Button("B_NEXT", (696, 264, 88, 64), "next", "next", icon_size=28),
    ]
    # The list's name ("All channels") needs more than an 88-pixel button.
    items += satellite_favourites_button(side, (496, 336, 120, 64))
    items += [
        stacked_button("B_ADD", (624, 336, 76, 64), side.word("add1"), "star", "Add"),
        stacked_button("B_REMOVE", (708, 336, 76, 64), side.word("minus1"), "minus", "Remove"),
    ]
    return Screen(side.skin, side.picture, side.title,
                  "%s: the channels, the tuned channel's number, name, genre and song, the signal, "
                  "tuning, mute and the favourites lists" % side.title, items)


def xm_screen():
    return satellite_screen(XM_SIDE)


def sirius_screen():
    return satellite_screen(SIRIUS_SIDE)


def satellite_lists_menu(side):
    """The favourites lists by name, opened as a menu over the service's screen by
    "add" while the whole line-up shows: "select" adds the channel chosen there to
    the list chosen here."""
    items = sub_screen_frame(side.title + " lists") + [Deco(rrect(20, 80, 608, 320, 10, WELL)),
                                                       BrowserList((24, 84, 600, 312), mode=0, icon_size=0)]
    items += side_column([("B_SELECT", "select", "plus", "Add here"), ("B_PGUP", "pgup", "up", "Page"),
                          ("B_PGDN", "pgdown", "down", "Page"), ("B_CLOSE", "exit", "back", "Close")])
    # Both services' lists menus look alike: they share one set of pictures.
    return Screen(side.lists_skin, "satlists", side.title + " Lists",
                  "%s favourites lists: the channel chosen on the %s screen joins the list chosen here"
                  % (side.title, side.title), items)


def xm_lists_menu():
    return satellite_lists_menu(XM_SIDE)


def sirius_lists_menu():
    return satellite_lists_menu(SIRIUS_SIDE)


SOURCES_W, SOURCES_H = 544, 380


def sources_menu():
    """The radio sources, a menu over the screen it is opened from: the FM/AM radio,
    XM and Sirius (each after its device check), and a way back."""
    items = [Deco(rect(0, 0, SOURCES_W, SOURCES_H, ACCENT) + rect(2, 2, SOURCES_W - 4, SOURCES_H - 4, BAR)),
             Label("L_TITLE", (20, 12, 360, 32), L_TEXT, 20, "=Radio sources", bold=True)]
    for i, (ident, cmd, ico, cap) in enumerate([("B_FMAM", "load;radio_player.skin", "radio", "FM/AM"),
                                                 ("B_XM", "xm", "satellite", "XM"),
                                                 ("B_SIRIUS", "sirius", "satellite", "Sirius"),
                                                 ("B_CLOSE", "exit", "back", "Back")]):
        items.append(Tile(ident, (16 + (i % 2) * 264, 60 + (i // 2) * 160, 248, 148), cmd, ico, cap))
    return Screen("sources.skin", "sources", "Radio Sources",
                  "radio sources menu: FM/AM, XM and Sirius, shown over the screen it is opened from",
                  items, size=(SOURCES_W, SOURCES_H))


SATELLITE_SCREENS = [xm_screen, sirius_screen, xm_lists_menu, sirius_lists_menu, sources_menu]
# ---------------------------------------------------------------------------------
# Phone: the dial pad, the contacts, the calls, the text messages and their editor,
# the two recipient screens, the call screens, the number menus and the question
# before a deletion.
# ---------------------------------------------------------------------------------
PHONE_KEYS = "123456789*0#"
PHONE_KEY_IDENTS = {"*": "K_STAR", "#": "K_HASH"}


def phone_keypad(x0, y0, kw, kh, pitch_x, pitch_y, size=30):
    """Twelve keys, 3 x 4 as on a phone; each sends its character."""
    return [Key(PHONE_KEY_IDENTS.get(ch, "K_" + ch), (x0 + (i % 3) * pitch_x, y0 + (i // 3) * pitch_y, kw, kh),
                ch, ch, ch, size=size) for i, ch in enumerate(PHONE_KEYS)]


def phone_button(ident, rect_, command, icon_name, caption, primary=False, indicator=None, icon_size=24,
                 caption_size=16):
    return Button(ident, rect_, command, icon_name, caption, icon_size=icon_size, caption_size=caption_size,
                  primary=primary, indicator=indicator)


def phone_column(buttons, x=640, w=144, h=72, top=84, pitch=80):
    """Down the right-hand side; the first button is the screen's main action."""
    return [phone_button(ident, (x, top + i * pitch, w, h), cmd, ico, cap, primary=(i == 0), indicator=lamp)
            for i, (ident, cmd, ico, cap, lamp) in enumerate(buttons)]


def phone_filters(filters, y=84):
    """The lists a list screen switches between, in a row over the list."""
    return [Button(ident, (24 + i * 150, y, 142, 64), cmd, None, cap, caption_size=17, indicator=lamp)
            for i, (ident, cmd, cap, lamp) in enumerate(filters)]


PHONE_NUMBERS = [("HOME", "Home", "number_home_rozed"), ("WORK", "Work", "number_work_rozed"),
                 ("MOBILE", "Mobile", "number_mobil_rozed"), ("FAX", "Fax", "number_fax_rozed"),
                 ("OTHER", "Other", "number_other_rozed")]


def dial_screen():
    """The dial pad: the phone's name, network, signal, battery and state on the
    left, the typed number and the keys in the middle, dialling on the right."""
    items = sub_screen_frame("Phone", bottom_bar=False) + [
        Label("L_PHONENAME", (16, 82, 276, 30), L_TEXT, 20, "phonename_rozed", "scroll-left", bold=True),
        Label("L_OPERATOR", (16, 112, 276, 26), L_DIM, 16, "operator_rozed", "scroll-left"),
        Label("L_SIGNALCAP", (16, 146, 128, 22), L_DIM, 14, "=Signal", "center"),
        Slider("S_SIGNAL", (20, 172, 120, TRACK_H), (12, 144, 136, 64), "signal_strength_rozed",
               "fill_phonesignal.png", METER_TIP, METER_TIP_W),
        Label("L_BATTERYCAP", (160, 146, 128, 22), L_DIM, 14, "=Battery", "center"),
        Slider("S_BATTERY", (164, 172, 120, TRACK_H), (156, 144, 136, 64), "battery_strength_rozed",
               "fill_phonebattery.png", METER_TIP, METER_TIP_W),
        Indicator("I_LINK", (12, 216, 88, 64), "phone_connected_rozed", "lamp", "LINK"),
        Indicator("I_HEADSET", (104, 216, 88, 64), "headset_connected_rozed", "lamp", "HEADSET"),
        Indicator("I_CHARGING", (196, 216, 96, 64), "battery_charging_rozed", "lamp", "CHARGE"),
        # Calls and Messages light up while a call was missed or a message came.
        phone_button("B_CONTACTS", (12, 288, 136, 76), "contacts", "person", "Contacts"),
        phone_button("B_CALLS", (156, 288, 136, 76), "calls", "phone", "Calls", indicator="missed_call_rozed"),
        phone_button("B_SMS", (12, 372, 136, 76), "sms", "envelope", "Messages", indicator="sms_arrived_rozed"),
        phone_button("B_NEWSMS", (156, 372, 136, 76), "newsms", "pencil", "New SMS"),
        # The typed number: the first text box, which the keys type into.
        TextBox((316, 90, 276, 44), 24, "number_manual_rozed", ident="T_NUMBER"),
    ] + phone_keypad(308, 152, 92, 72, 100, 80) + [
        phone_button("B_BACKSPACE", (616, 80, 84, 64), "backspace", "backspace", None, icon_size=30),
        phone_button("B_CLEAR", (704, 80, 84, 64), "cleartext", "clear", None, icon_size=24),
        phone_button("B_ADD", (616, 152, 172, 72), "add", "plus", "Add contact", icon_size=20),
        phone_button("B_DIAL", (616, 232, 172, 232), "dial_rozed", "phone", "Dial", primary=True, icon_size=56,
                     caption_size=24),
    ]
    return Screen("rozed.skin", "phone", "Phone",
                  "phone: the dial pad, the phone's network, signal, battery and state", items)


def contact_numbers(x, y, pitch=26, caption_w=60, value_w=132):
    """The chosen contact's five numbers, a caption before each."""
    out = []
    for i, (ident, cap, code) in enumerate(PHONE_NUMBERS):
        out += [Label("L_%sCAP" % ident, (x, y + i * pitch, caption_w, 24), L_DIM, 14, "=" + cap),
                Label("L_" + ident, (x + caption_w + 4, y + i * pitch, value_w, 24), L_TEXT, 16, code,
                      "scroll-left")]
    return out


def contacts_screen():
    """A contact list (the own, the phone's or the SIM's), the chosen contact's
    picture, name and numbers, and what can be done with it."""
    items = sub_screen_frame("Contacts", title_code="inlist_rozed") + [
        PhoneList((24, 84, 280, 312), size=18),
        Indicator("I_PICTURE", (320, 84, 100, 100), "coverart", "contact"),
        Label("L_NAME", (432, 84, 196, 32), L_TEXT, 20, "active_contact_rozed", "scroll-left", bold=True),
    ] + contact_numbers(432, 118) + [
        phone_button("B_PREVLIST", (320, 256, 150, 64), "contactsprev", "left", "List"),
        phone_button("B_NEXTLIST", (478, 256, 150, 64), "contactsnext", "right", "List"),
        phone_button("B_SEND", (320, 332, 150, 64), "send", "envelope", "SMS"),
        phone_button("B_DELETE", (478, 332, 150, 64), "delete", "minus", "Delete"),
    ] + phone_column([("B_DIAL", "dial_rozed", "phone", "Dial", None),
                      ("B_DETAILS", "contacts", "person", "Details", None),
                      ("B_ADD", "add", "plus", "Add", None),
                      ("B_KEYPAD", "rozed", "keypad", "Keypad", None)])
    return Screen("contacts.skin", "contacts", "Contacts",
                  "contacts: a contact list, the chosen contact's picture, name and numbers", items)


CONTACT_FIELDS = [("NAME", "Name", "name"), ("HOMENUMBER", "Home", "numberhome"),
                  ("WORKNUMBER", "Work", "numberwork"), ("MOBILENUMBER", "Mobile", "numbermobil"),
                  ("FAXNUMBER", "Fax", "numberfax"), ("OTHERNUMBER", "Other", "numberother"),
                  ("EMAIL", "E-mail", "email"), ("STREET", "Street", "street"), ("ZIP", "ZIP", "zip"),
                  ("CITY", "City", "city"), ("COUNTRY", "Country", "country")]


def contact_details_screen():
    """One contact's eleven fields: touch a field, then Edit types it on a keyboard."""
    items = sub_screen_frame("Contact")
    for i, (ident, cap, tag) in enumerate(CONTACT_FIELDS):
        column, row = (0, i) if i < 6 else (1, i - 6)
        x, y = 16 + column * 304, 90 + row * 52
        items += [Label("L_%sCAP" % ident, (x, y + 6, 80, 24), L_DIM, 16, "=" + cap),
                  TextBox((x + 92, y, 192 if column == 0 else 212, 34), 16, tag, ident="T_" + ident,
                          edge=PANEL_EDGE)]
    items += phone_column([("B_SAVE", "save", "check", "Save", None),
                           ("B_EDIT", "modify", "pencil", "Edit", None),
                           ("B_DIAL", "dial_rozed", "phone", "Dial", None),
                           ("B_SEND", "send", "envelope", "SMS", None)])
    return Screen("contactdetails.skin", "contact", "Contact",
                  "contact details: a contact's name, numbers and address to edit and save", items)


def calls_screen():
    """The call lists: all, received, dialled and missed calls."""
    items = sub_screen_frame("Calls", title_code="inlist_rozed") + phone_filters([
        ("B_ALL", "showallcalls", "All", None), ("B_RECEIVED", "showreceivedcalls", "Received", None),
        ("B_DIALLED", "showdialedcalls", "Dialled", None), ("B_MISSED", "showmissedcalls", "Missed",
                                                            "missed_call_rozed")]) + [
        PhoneList((24, 164, 592, 232), size=18),
    ] + phone_column([("B_DIAL", "dial_rozed", "phone", "Call back", None),
                      ("B_ADD", "add", "plus", "Save", None),
                      ("B_RELOAD", "reload", "reload", "Reload", None),
                      ("B_KEYPAD", "rozed", "keypad", "Keypad", None)])
    return Screen("calls.skin", "calls", "Calls", "calls: the received, dialled and missed calls", items)


def sms_screen():
    """The message lists: inbox, outbox, sent and archive."""
    items = sub_screen_frame("Messages", title_code="inlist_rozed") + phone_filters([
        ("B_INBOX", "showreceivedsms", "Inbox", "sms_arrived_rozed"), ("B_OUTBOX", "showoutgoingsms", "Outbox", None),
        ("B_SENT", "showsentsms", "Sent", None), ("B_ARCHIVE", "showarchivedsms", "Archive", None)]) + [
        PhoneList((24, 164, 592, 232), size=18),
    ] + phone_column([("B_OPEN", "details", "envelope", "Open", None),
                      ("B_NEWSMS", "newsms", "pencil", "New", None),
                      ("B_FORWARD", "send", "forward", "Forward", None),
                      ("B_DELETE", "delete", "minus", "Delete", None)])
    return Screen("sms.skin", "sms", "Messages", "messages: the inbox, outbox, sent and archived text messages",
                  items)


def message_header(who):
    """Who sent or gets the message, its number, date and time."""
    return [Label("L_WHOCAP", (24, 88, 56, 28), L_DIM, 16, "=" + who),
            Label("L_NAME", (88, 84, 336, 32), L_TEXT, 22, "sms_name_rozed", "scroll-left", bold=True),
            Label("L_NUMBER", (88, 118, 336, 26), L_DIM, 16, "sms_number_rozed"),
            Label("L_DATE", (432, 86, 192, 28), L_DIM, 16, "sms_date_rozed", "right"),
            Label("L_TIME", (432, 118, 192, 26), L_DIM, 16, "sms_time_rozed", "right"),
            TextBox((32, 160, 584, 150), 20, "smstext", ident="T_TEXT", edge=PANEL_EDGE)]


def message_row(buttons):
    return [phone_button(ident, (24 + i * 150, 328, 142, 72), cmd, ico, cap)
            for i, (ident, cmd, ico, cap) in enumerate(buttons)]


def kept_sign():
    """Under the buttons at the right, beside Keep: says when the archive holds the message shown."""
    return Label("L_KEPT", (640, 344, 144, 40), L_TEXT, 16, "sms_kept_rozed", "center")


def sms_in_screen():
    """A received message: its sender and text; reply, quote, forward, keep it, read it out."""
    items = sub_screen_frame("Message") + message_header("From") + message_row([
        ("B_NEWER", "prev", "up", "Newer"), ("B_OLDER", "next", "down", "Older"),
        ("B_SAVE", "save", "star", "Keep"), ("B_SPEAK", "speak", "say", "Read out")]) + phone_column([
            ("B_REPLY", "reply", "envelope", "Reply", None), ("B_QUOTE", "reply;quoted", "quote", "Quote", None),
            ("B_FORWARD", "send", "forward", "Forward", None)]) + [kept_sign()]
    return Screen("smsindetails.skin", "smsin", "Message",
                  "received message: sender, date and text; reply, quote, forward, keep, read out", items)


SMS_STATES = [("smsempty.gif", None), ("smssending.gif", "forward"), ("smssent.gif", "check"),
              ("smsnotsent.gif", "clear")]


def sms_out_screen():
    """The message editor: the recipient, the text, and sending with its state."""
    items = sub_screen_frame("New Message") + message_header("To") + message_row([
        ("B_RECIPIENT", "recipient", "person", "To"), ("B_EDIT", "modify", "pencil", "Write"),
        ("B_SAVE", "save", "star", "Keep"), ("B_SPEAK", "speak", "say", "Read out")]) + phone_column([
            ("B_SEND", "send", "forward", "Send", None)]) + [
        Label("L_STATECAP", (640, 168, 144, 24), L_DIM, 14, "=Sending", "center"),
        # The sending state's picture: empty, sending, sent or not sent.
        Indicator("I_SMSSTATUS", (680, 196, 64, 64), "smsstatus", "picture"),
        kept_sign(),
    ]
    return Screen("smsoutdetails.skin", "smsout", "New Message",
                  "message editor: recipient and text, keep, read out, send and whether it went", items)


def sms_number_screen():
    """The recipient from a contact list or a number typed."""
    items = sub_screen_frame("Recipient") + [
        Label("L_LIST", (24, 84, 400, 26), L_DIM, 16, "inlist_rozed", "scroll-left"),
        PhoneList((24, 116, 400, 280), size=18),
        TextBox((448, 92, 168, 40), 22, "number_manual_rozed", ident="T_NUMBER"),
        phone_button("B_PREVLIST", (440, 164, 88, 64), "contactsprev", "left", None),
        phone_button("B_NEXTLIST", (536, 164, 88, 64), "contactsnext", "right", None),
        Label("L_NAME", (440, 244, 184, 28), L_TEXT, 18, "active_contact_rozed", "scroll-left", bold=True),
    ] + phone_column([("B_USE", "send", "check", "Use", None),
                      ("B_KEYPAD", "recipient", "keypad", "Keypad", None)])
    return Screen("smsnumber.skin", "smsnumber", "Recipient",
                  "message recipient: a contact from a list or a number typed", items)


def sms_number_pad_screen():
    """The recipient typed on a dial pad."""
    items = sub_screen_frame("Recipient", bottom_bar=False) + [
        TextBox((208, 90, 376, 44), 24, "number_manual_rozed", ident="T_NUMBER"),
    ] + phone_keypad(200, 152, 120, 72, 128, 80) + [
        phone_button("B_BACKSPACE", (616, 80, 84, 64), "backspace", "backspace", None, icon_size=30),
        phone_button("B_CLEAR", (704, 80, 84, 64), "cleartext", "clear", None, icon_size=24),
        phone_button("B_USE", (616, 152, 172, 152), "send", "check", "Use", primary=True, icon_size=44,
                     caption_size=22),
        phone_button("B_CONTACTS", (616, 312, 172, 72), "recipient", "person", "Contacts"),
    ]
    return Screen("smsnumber2.skin", "smsnumber2", "Recipient Keypad",
                  "message recipient typed on a dial pad", items)


def call_in_screen():
    """A call coming in: who calls; answer, ignore or hang up."""
    items = sub_screen_frame("Incoming Call") + [
        Indicator("I_PICTURE", (24, 88, 200, 200), "coverart", "contact"),
        Label("L_STATE", (240, 88, 544, 32), L_ACCENT, 20, "callstate_rozed", bold=True),
        Label("L_NAME", (240, 128, 544, 48), L_TEXT, 32, "call_name_rozed", "scroll-left", bold=True),
        Label("L_NUMBER", (240, 180, 544, 32), L_DIM, 22, "call_number_rozed"),
        phone_button("B_ACCEPT", (240, 304, 176, 92), "accept_call_rozed", "phone", "Answer", primary=True,
                     icon_size=34, caption_size=18),
        phone_button("B_IGNORE", (424, 304, 176, 92), "ignore_call_rozed", "volmute", "Ignore", icon_size=34,
                     caption_size=18),
        phone_button("B_HANGUP", (608, 304, 176, 92), "hangup_call_rozed", "hangup", "Hang up", icon_size=34,
                     caption_size=18),
    ]
    return Screen("call_in.skin", "callin", "Incoming Call", "incoming call: the caller; answer, ignore, hang up",
                  items)


def call_out_screen():
    """A call going on: who, its state, the keys (tones to the other end), hang up."""
    items = sub_screen_frame("Call") + [
        Indicator("I_PICTURE", (24, 84, 120, 120), "coverart", "contact"),
        Label("L_STATE", (156, 88, 172, 28), L_ACCENT, 18, "callstate_rozed", bold=True),
        Label("L_NAME", (24, 214, 304, 40), L_TEXT, 26, "call_name_rozed", "scroll-left", bold=True),
        Label("L_NUMBER", (24, 258, 304, 30), L_DIM, 20, "call_number_rozed"),
        # The tones sent so far: each key touched shows here.
        Label("L_TONES", (24, 296, 304, 30), L_ACCENT, 20, "call_tones_rozed"),
    ] + phone_keypad(344, 84, 92, 72, 96, 80) + [
        phone_button("B_HANGUP", (644, 84, 140, 312), "hangup_call_rozed", "hangup", "Hang up", primary=True,
                     icon_size=48, caption_size=20),
    ]
    return Screen("call_out.skin", "callout", "Call", "call: the other end, the call's state, tone keys, hang up",
                  items)


CHOOSER_W, CHOOSER_H = 560, 420


def number_chooser(filename, prefix, name, title, summary, typed_button):
    """A menu over the screen beneath: one button for each of the contact's
    numbers, the number on it; the number typed is a button of its own or a line
    under the title."""
    items = [Deco(rect(0, 0, CHOOSER_W, CHOOSER_H, ACCENT) + rect(2, 2, CHOOSER_W - 4, CHOOSER_H - 4, BAR)),
             Label("L_TITLE", (20, 12, 260, 32), L_TEXT, 20, "=" + title, bold=True),
             Label("L_NAME", (284, 16, 256, 28), L_DIM, 16, "active_contact_rozed", "right")]
    numbers = list(PHONE_NUMBERS)
    if typed_button:
        numbers.append(("TYPED", "Typed", "number_manual_rozed"))
    else:
        items.append(Label("L_TYPED", (20, 46, 520, 24), L_ACCENT, 16, "=Number: ||number_manual_rozed"))
    top = 56 if typed_button else 76
    for i, (ident, cap, code) in enumerate(numbers):
        x, y = 16 + (i % 2) * 272, top + (i // 2) * 92
        button = Button("B_" + ident, (x, y, 256, 84), code)

        def draw(col, hole, x=x, y=y, cap=cap):
            return text(x + 128, y + 22, cap, 17, col)
        button.draw = draw
        items += [button, Label("L_" + ident, (x + 8, y + 44, 240, 28), L_TEXT, 16, code, "center")]
    items.append(Button("B_CANCEL", (16, 344, 528, 64), "exit", "clear", "Cancel", icon_size=20, caption_size=17))
    return Screen(filename, prefix, name, summary, items, size=(CHOOSER_W, CHOOSER_H))


def choose_dial_number_screen():
    return number_chooser("choose_dial_number.skin", "choosedial", "Choose Number", "Which number?",
                          "number menu: which of the contact's numbers to dial or write to", True)


def choose_save_number_screen():
    return number_chooser("choose_save_number.skin", "choosesave", "Save Number", "Save the number as",
                          "save menu: which of the contact's numbers the number goes to", False)


CONFIRM_W, CONFIRM_H = 400, 200


def confirm_screen():
    """The question before something is deleted."""
    items = [Deco(rect(0, 0, CONFIRM_W, CONFIRM_H, ACCENT) + rect(2, 2, CONFIRM_W - 4, CONFIRM_H - 4, BAR)),
             Label("L_TITLE", (20, 16, 360, 32), L_TEXT, 20, "=Delete it?", "center", bold=True),
             Label("L_TEXT", (20, 52, 360, 26), L_DIM, 16, "=This cannot be undone.", "center"),
             Button("B_ENTER", (16, 104, 176, 80), "enter", "minus", "Delete", icon_size=22, caption_size=17,
                    primary=True),
             Button("B_CANCEL", (208, 104, 176, 80), "exit", "clear", "Cancel", icon_size=20, caption_size=17)]
    return Screen("confirm.skin", "confirm", "Confirm", "question: delete or keep", items,
                  size=(CONFIRM_W, CONFIRM_H))


EXIT_W, EXIT_H = 400, 200


def exit_menu():
    """The question before the program closes, shown over the main menu by its exit
    (and by Esc) with the exit mode 4: Close ends the program, Cancel goes back to the
    menu. No power-off: the program may run on a computer that is not the car's. Cancel
    sends "main": from this screen "exit", "cancel" and "esc" would close the program."""
    items = [Deco(rect(0, 0, EXIT_W, EXIT_H, ACCENT) + rect(2, 2, EXIT_W - 4, EXIT_H - 4, BAR)),
             Label("L_TITLE", (20, 16, 360, 32), L_TEXT, 20, "=Close Dashwright?", "center", bold=True),
             Label("L_TEXT", (20, 52, 360, 26), L_DIM, 16, "=Music and radio stop.", "center"),
             Button("B_CLOSE", (16, 104, 176, 80), "quit", "power", "Close", icon_size=22, caption_size=17,
                    primary=True),
             Button("B_CANCEL", (208, 104, 176, 80), "main", "clear", "Cancel", icon_size=20, caption_size=17)]
    return Screen("exit_menu.skin", "exitmenu", "Exit", "exit question: close the program or go back to the menu",
                  items, size=(EXIT_W, EXIT_H))


PHONE_SCREENS = [dial_screen, contacts_screen, contact_details_screen, calls_screen, sms_screen, sms_in_screen,
                 sms_out_screen, sms_number_screen, sms_number_pad_screen, call_in_screen, call_out_screen,
                 choose_dial_number_screen, choose_save_number_screen, confirm_screen]


def write_sms_state_pictures(out):
    """The sending state's pictures, named as the program asks for them: a letter,
    with an arrow while it goes, a tick once sent, a cross when it did not go."""
    for name, mark in SMS_STATES:
        mvg = rrect(0, 0, 64, 64, 12, WELL)
        if mark is None:
            mvg += icon("envelope", 32, 32, 40, GROOVE, WELL)
        else:
            colour = "#e05040" if mark == "clear" else ACCENT
            mvg += icon("envelope", 26, 28, 34, DIM, WELL) + circle(44, 44, 15, colour) + \
                icon(mark, 44, 44, 18, DARK, colour)
        run(["-size", "64x64", "xc:" + BG] + draw_args(mvg) + ["-type", "Palette", "GIF:" + os.path.join(out, name)])


SCREENS = [menu_screen, more_screen, weather_screen, web_screen, audio_screen, browser_screen, playlist_screen,
           radio_screen, radio_function_menu, settings_screen, skin_browser_screen, plugins_screen, osk_screen,
           numosk_screen]
SCREENS += NAVIGATION_SCREENS
SCREENS += [video_player_screen, video_browser_screen, tv_screen, exit_menu]
SCREENS += SATELLITE_SCREENS
SCREENS += PHONE_SCREENS


# ---------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------
PNG_OPTS = ["-define", "png:exclude-chunks=date,time", "-define", "png:compression-level=9",
            "-strip"]


def run(args):
    subprocess.run(MAGICK + args, check=True)


def draw_args(mvg):
    """Drawing commands as -draw arguments, in pieces that stay well under the
    length limit of one argument."""
    args, chunk = [], ""
    for line in mvg.splitlines(True):
        if len(chunk) + len(line) > 60000:
            args += ["-draw", chunk]
            chunk = ""
        chunk += line
    if chunk:
        args += ["-draw", chunk]
    return args


def write_layers(screen, out):
    base_mvg, looks = "", {"off": "", "on": "", "down": ""}
    for item in screen.all_items():
        if hasattr(item, "base"):
            base_mvg += item.base()
        if isinstance(item, Button):
            for state in looks:
                looks[state] += item.look(state)
        elif isinstance(item, (Indicator, Slider)):
            looks["on"] += item.lit()
    base_png = os.path.join(out, screen.prefix + "_base.png")
    # Everything is drawn on a canvas of the design size (the text placing counts
    # from its middle); a smaller screen keeps its top left corner.
    crop = ["-crop", "%dx%d+0+0" % screen.size, "+repage"] if screen.size != (W, H) else []
    run(["-size", "%dx%d" % (W, H), "xc:" + BG] + draw_args(base_mvg) + crop + PNG_OPTS + ["PNG24:" + base_png])
    for state, mvg in looks.items():
        canvas = ["-size", "%dx%d" % (W, H), "xc:" + BG, base_png, "-composite"] if crop else [base_png]
        run(canvas + draw_args(mvg) + crop + PNG_OPTS
            + ["PNG24:" + os.path.join(out, "%s_%s.png" % (screen.prefix, state))])


def write_alpha_picture(path, w, h, mvg):
    run(["-size", "%dx%d" % (w, h), "xc:none"] + draw_args(mvg)
        + ["-background", KEY, "-alpha", "background"] + PNG_OPTS + ["PNG32:" + path])


def write_key_picture(path, w, h, mvg):
    run(["-size", "%dx%d" % (w, h), "xc:" + KEY, "+antialias"] + draw_args(mvg)
        + ["-type", "TrueColor", "BMP3:" + path])


def write_small_pictures(out, screens):
    # Slider fills, one per track so that no fill is stretched.
    for screen in screens:
        for item in screen.all_items():
            if isinstance(item, Slider):
                _, _, tw, th = item.track
                gy = (th - GROOVE_H) / 2.0
                write_alpha_picture(os.path.join(out, item.fill_name), tw, th,
                                    rrect(0, gy, tw, GROOVE_H, GROOVE_H / 2.0, ACCENT))
    write_alpha_picture(os.path.join(out, "knob.png"), THUMB_W, TRACK_H,
                        rrect(0, 0, THUMB_W, TRACK_H, 6, TEXT, "#9aa4b1", 1)
                        + rect(THUMB_W / 2.0 - 1, 8, 2, TRACK_H - 16, "#9aa4b1"))
    write_alpha_picture(os.path.join(out, METER_TIP), METER_TIP_W, TRACK_H,
                        rrect(0, (TRACK_H - GROOVE_H) / 2.0 - 2, METER_TIP_W, GROOVE_H + 4, 2, TEXT))
    # Play-state pictures, named after what the "status" value reads.
    for name, ico in (("PLAY", "play"), ("PAUSE", "pause"), ("STOP", "stop")):
        write_alpha_picture(os.path.join(out, name + ".png"), 64, 64, icon(ico, 32, 32, 34, ACCENT, WELL))
    # Pictures the program draws over a screen (IMG lines).
    for screen in screens:
        for item in screen.all_items():
            if isinstance(item, Picture):
                _, _, w, h = item.rect
                write_alpha_picture(os.path.join(out, item.filename), w, h,
                                    icon(item.icon_name, w / 2.0, h / 2.0, min(w, h) - 2, ACCENT, BG))
    # Row icons of the browser lists: plain pictures on the key colour, which
    # the lists cut out (their icons are key-colour pictures, never PNG); drawn
    # without smoothing so that no edge pixel is half key colour. They are drawn
    # at the fast list's icon size, and a dark edge keeps them apart from the
    # amber of a selected row.
    c = ICON_FILE / 2.0
    write_key_picture(os.path.join(out, "icon_folder.bmp"), ICON_FILE, ICON_FILE,
                      outlined_icon("folder", c, c, 38, "#ffd27a", WELL))
    write_key_picture(os.path.join(out, "icon_media.bmp"), ICON_FILE, ICON_FILE,
                      outlined_icon("music", c, c, 34, TEXT, WELL))
    write_key_picture(os.path.join(out, "icon_film.bmp"), ICON_FILE, ICON_FILE,
                      outlined_icon("film", c, c, 36, TEXT, WELL))
    write_key_picture(os.path.join(out, "icon_place.bmp"), ICON_FILE, ICON_FILE,
                      outlined_icon("place", c, c, 38, TEXT, WELL))
    # Row pictures of the lists in the fast mode, at the list's width and one row's height.
    for screen in screens:
        for item in screen.all_items():
            if isinstance(item, BrowserList) and item.fast():
                for name, selected in zip(item.row_pictures(), (False, True)):
                    run(["-size", "%dx%d" % (item.rect[2], item.row_height()), "xc:" + PANEL]
                        + draw_args(item.row_picture(selected)) + ["-type", "TrueColor",
                                                                   "BMP3:" + os.path.join(out, name)])


ICON_FILE = 52          # the row icons' size: the fast browser list's icon size


def outlined_icon(name, cx, cy, s, c, hole):
    """An icon over a dark copy of itself grown by a pixel and a half all round."""
    edge = icon(name, cx, cy, s, DARK, DARK).replace("stroke none", "stroke '%s' stroke-width 3" % DARK)
    return edge + icon(name, cx, cy, s, c, hole)


def crlf(lines_):
    return "".join(line + "\r\n" for line in lines_).encode("utf-8")


# Sections of a skin file, in order: the kind of item and the comment that heads it.
SECTION_NOTES = [
    (Button, "Buttons: code,x,y,width,height,\"command\""),
    (Key, "Keys: code,x,y,width,height,key number,character,shifted character,\"command\""),
    (Label, "Labels: code,x,y,width,height,red,green,blue,size,\"font\",\"value\",\"mode\""),
    (Indicator, "Indicators: code,x,y,width,height,\"value\""),
    (Slider, "Sliders: code,track x,y,w,h,touch x,y,w,h,H,\"fill\",\"thumb\",thumb size,\"value\",\"\""
             " (each followed by NG,x,y,w,h: no gesture starts on it)"),
    (PlayList, "Play list: code,x,y,w,h,text r,g,b,(6 unused),selected back r,g,b,"
               "selected text r,g,b,opaque highlight,font size,\"font\" (then its NG line)"),
    (BrowserList, "Browser list: look (alignment,display mode,icon w,icon h), then "
                  "code,x,y,w,h,(6 unused),folder r,g,b,file r,g,b,selected back r,g,b,"
                  "selected text r,g,b,opaque highlight,font size,\"font\"; in display mode 3 "
                  "its rows: IL,list,other row picture,selected row picture,end row,ends "
                  "(0 wrap, 1 stop, 2 stop then wrap),slowing in 1/100 px a frame,top speed "
                  "in px a frame (then its NG line)"),
    (PhoneList, "Phone list: PB,x,y,w,h,text r,g,b,(3 unused),selected back r,g,b,selected text r,g,b,"
                "opaque highlight,font size,\"font\",alignment (then its NG line)"),
    (TextBox, "Text box: code,x,y,w,h,text r,g,b,back r,g,b,font size,\"font\",\"name\""),
    (Wheel, "Jog wheel: code,x,y,w,h, then the commands of its press zones 0-8 and hold zones 9-17"),
    (Picture, "Pictures: IMG,x,y,w,h,\"file\" (drawn over the screen when it loads)"),
    (Idle, "Idle: IDL,seconds without a touch before the screen sends IDLE"),
    (AppArea, "Program window: A,x,y,w,h (another program's window is laid over it)"),
    (CutOut, "Cut-out: C,x,y,w,h (the window is cut away: what lies beneath shows through)"),
]
SECTION_OF = {Tile: Button}     # kinds that share another kind's section


def item_lines(items, out):
    """The lines of the items, grouped by kind, each group under its note."""
    for kind, note in SECTION_NOTES:
        body = []
        for item in items:
            if SECTION_OF.get(type(item), type(item)) is kind:
                body += item.lines()
        if kind is Indicator:   # buttons that also show an indicator over themselves
            for item in items:
                if isinstance(item, Button) and item.indicator:
                    body += item.indicator_lines()
        if body:
            out += ["", "# " + note] + body
    return out


def skin_lines(screen):
    out = ["DASHWRIGHT SKIN", "SKINNAME=" + screen.name, ",".join(screen.pictures()),
           "# Dashwright default skin, " + screen.summary + ".",
           "# Pictures: base, rest look, lit look, pressed look"
           + (", folder icon, file icon." if screen.icons else "."),
           "# Everything here is written by tools/skin/make_default_skin.py; change it there."]
    out += screen.options
    for include in screen.includes():
        out += ["", "# Included: " + include.summary] + include.lines()
    return item_lines([item for item in screen.items if not isinstance(item, Include)], out)


def include_lines(include):
    return item_lines(include.items, [
        "# Dashwright default skin, " + include.summary + ".",
        "# Included by the screens with INC; drawn on each of their pictures.",
        "# Everything here is written by tools/skin/make_default_skin.py; change it there."])


def write_settings_files(out):
    general = ["originalwidth=%d" % W, "originalheight=%d" % H, "showwidth=%d" % W,
               "showheight=%d" % H, "xposition=0", "yposition=0", "dimmerday=0",
               "dimmernight=40"]
    with open(os.path.join(out, "general.ini"), "wb") as fh:
        fh.write(crlf(general))
    skin_ini = ["# Settings of the default skin. Every line also becomes a variable.",
                "skinname=Dashwright Default",
                "preload=audio_player.skin",
                # A degree sign after every weather temperature ("7 C" reads "7° C").
                "weatherdegrees=\u00b0"]
    with open(os.path.join(out, "skin.ini"), "wb") as fh:
        fh.write(crlf(skin_ini))
    # Files for the config folder: the run command and the screenshot tool copy them
    # there when it holds none of its own.
    config = os.path.join(out, "config")
    os.makedirs(config, exist_ok=True)
    keys = ["# Key number, \"command\"[, screen]: the keys the program acts on itself.",
            "37,\"CTRLLEFT\"", "38,\"CTRLUP\"", "39,\"CTRLRIGHT\"", "40,\"CTRLDOWN\"",
            "13,\"ENTER\", osk.skin", "13,\"ENTER\", numosk.skin", "13,\"CTRLEXEC\"",
            "27,\"CANCEL\"", "33,\"PGUP\"", "34,\"PGDOWN\"",
            "# The media keys of a keyboard or a steering wheel.",
            "179,\"play\"", "176,\"next\"", "177,\"prev\"", "178,\"stop\"",
            "175,\"vol+\"", "174,\"vol-\"", "173,\"mute\""]
    with open(os.path.join(config, "keytbl.ini"), "wb") as fh:
        fh.write(crlf(keys))
    execs = ["/ \"command\",\"what runs instead\"[,context]",
             "/ A screen left untouched for its idle time goes back to the player.",
             "\"IDLE\",\"load;audio_player.skin\""]
    with open(os.path.join(config, "ExecTBL.INI"), "wb") as fh:
        fh.write(crlf(execs))


# ---------------------------------------------------------------------------------
# Preview: what a screen roughly looks like once the program has filled in its labels,
# lists and sliders. Only for looking at the design; the skin does not ship it.
# ---------------------------------------------------------------------------------
SAMPLE = {
    "time": "14:27", "date": "Sat 14 December", "trackname": "Driving Through the Night",
    "tagartist": "The Night Shift", "currenttracktime": "01:42", "tracktime": "04:05",
    "volume": "62%", "tracknumber||= / ||playlistcount": "3 / 12", "dlpath": "/home/car/Music/", "dlheading": "/home/car/Music/", "oskprompt": "Name of the new list",
    "fmam": "FM", "frequence": "101.10", "mhzkhz": "MHz", "rdsname": "CITY FM",
    "rdstext": "Traffic news every half hour", "preset": "4", "pty": "Pop Music", "station": "101.1 - City FM",
    "byind;ta;=Off<<=On": "On", "byind;af;=Off<<=On": "Off", "byind;presetmode;=Off<<=On": "Off", "dwver": "14/12/2025",
    "cpu": "7%", "mem": "81%", "screencount": "4", "=$skinname$": "Dashwright Default",
    "activesource": "MUSIC", "trackname||= \u2013 ||tagartist": "Driving Through the Night \u2013 The Night Shift",
    "tagalbum": "Late Roads", "byind;repeat;=Off<<=On": "On", "byind;shuffle;=Off<<=On": "Off",
    "byind;mastermute;=Off<<=On": "Off",
    "byind;voice;=Off<<=On": "On", "byind;shufflevideo;=Off<<=On": "Off",
    "=Plug-ins: ||pluginmgr|count": "Plug-ins: 1", "pluginmgr|version|$dlpluginname$": "1.0",
    "pluginmgr|loadtype|$dlpluginname$": "global",
    "pluginmgr|description|$dlpluginname$": "Says hello when asked",
    "=$note$": "Pick up the tyres", "status": "",
    "w_dnam": "Sample Town (offline sample)", "w_lsup_short": "12/16 9:15 AM", "w_tmp": "7 C",
    "w_t": "Partly Cloudy", "w_wind": "14 km/h WSW", "w_hmid": "71 %", "w_bar": "1016.9 mb rising",
}
for _d, (_day, _hi, _lo, _pp) in enumerate([("Tuesday,Dec 16", 9, 3, 10), ("Wednesday,Dec 17", 8, 2, 60),
                                            ("Thursday,Dec 18", 6, 1, 80), ("Friday,Dec 19", 5, -1, 40),
                                            ("Saturday,Dec 20", 7, 0, 0)]):
    SAMPLE.update({"w_%dday_short" % _d: _day[:3] + _day[_day.rfind(" "):], "w_%dday_hi" % _d: "%d C" % _hi, "w_%dday_low" % _d: "%d C" % _lo,
                   "w_%dday_ppcp" % _d: "%d %%" % _pp})
SAMPLE_LIST = ["1. Morning Drive", "2. Open Road", "3. Driving Through the Night", "4. Coastline",
               "5. Tunnel Lights", "6. Last Exit", "7. Rain on the Glass", "8. Home Again",
               "9. Long Way Round", "10. Slow Lane"]
PREVIEW_FONT = find_font("Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf")
PREVIEW_BOLD = find_font("Liberation Sans:bold", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf")


def preview_text(x, y, w, s, pt, colour, bold=False, align="left"):
    px = pt * 96 / 72.0
    col = "#%02x%02x%02x" % colour
    font = PREVIEW_BOLD if bold else PREVIEW_FONT
    s = s.replace("'", "\\'")
    if align == "right":
        grav, ox = "NorthEast", W - (x + w)
    elif align == "center":
        grav, ox = "North", x + w / 2.0 - W / 2.0
    else:
        grav, ox = "NorthWest", x
    return ("push graphic-context gravity %s stroke none fill '%s' font '%s' font-size %s "
            "text %s,%s '%s' pop graphic-context\n") % (grav, col, font, f(px), f(ox), f(y), s)


def write_preview(screen, skin_dir, out):
    off = os.path.join(skin_dir, screen.prefix + "_off.png")
    on = os.path.join(skin_dir, screen.prefix + "_on.png")
    small = screen.size != (W, H)
    args = ["-size", "%dx%d" % (W, H), "xc:" + BG, off, "-composite"] if small else [off]
    mvg = ""
    lit = 0
    for item in screen.all_items():
        if isinstance(item, Label):
            value = item.code[1:] if item.code.startswith("=") and "$" not in item.code else \
                SAMPLE.get(item.code, item.code)
            align = item.mode if item.mode in ("right", "center") else "left"
            mvg += preview_text(item.rect[0], item.rect[1], item.rect[2], value, item.size,
                                item.colour, item.bold, align)
        elif isinstance(item, Indicator) and item.style != "picture":
            lit += 1
            if lit % 2:          # every other indicator shown "on"
                x, y, w, h = item.rect
                args += ["(", on, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", ")",
                         "-geometry", "+%d+%d" % (x, y), "-composite"]
        elif isinstance(item, Slider):
            x, y, w, h = item.track
            v = 0.6
            args += ["(", os.path.join(skin_dir, item.fill_name), "-crop",
                     "%dx%d+0+0" % (int(w * v), h), "+repage", ")", "-geometry", "+%d+%d" % (x, y),
                     "-composite", os.path.join(skin_dir, item.thumb), "-geometry",
                     "+%d+%d" % (x + int((w - item.thumb_w) * v), y), "-composite"]
        elif isinstance(item, (PlayList, BrowserList)):
            x, y, w, h = item.rect
            row = int(item.size * 96 / 72.0 * 1.15) + 4
            icons = isinstance(item, BrowserList)
            fast = icons and item.fast()
            if icons:
                row = item.row_height() if fast else 44
            for i, s in enumerate(SAMPLE_LIST[: h // row]):
                ty = y + i * row
                colour = LIST_TEXT
                if fast:
                    # The row pictures as the program draws them, text centred on the row.
                    args += [os.path.join(skin_dir, item.row_pictures()[1 if i == 2 else 0]),
                             "-geometry", "+%d+%d" % (x, ty), "-composite"]
                elif i == 2:
                    mvg += rect(x, ty, w, row - 4, "#%02x%02x%02x" % LIST_SEL_BACK)
                    colour = LIST_SEL
                if icons:
                    folder = i < 3
                    isz = item.icon_size if fast else 40
                    mvg += outlined_icon("folder" if folder else "music", x + 1 + isz / 2.0,
                                         ty + 2 + isz / 2.0, isz * 0.7, "#ffd27a" if folder else TEXT, WELL)
                    s = ["Albums", "Favourites", "Road Trip"][i] if folder else s.split(". ")[1] + ".mp3"
                    colour = LIST_SEL if i == 2 else (LIST_DIR if folder else LIST_TEXT)
                    top = (row - item.size * 96 / 72.0 * 1.15) / 2.0 if fast else 9
                    mvg += preview_text(x + isz + 5, ty + top, w, s, item.size, colour)
                else:
                    mvg += preview_text(x + 2, ty, w, s, item.size, colour)
        elif isinstance(item, TextBox):
            x, y, w, h = item.rect
            mvg += rect(x, y, w, h, "#0c0e12") + preview_text(x + 6, y + 10, w, "101.1" if
                                                              item.name == "numosk" else
                                                              "Pick up the tyres|", item.size, L_TEXT)
    crop = ["-crop", "%dx%d+0+0" % screen.size, "+repage"] if small else []
    run(args + draw_args(mvg) + crop + ["PNG24:" + os.path.join(out, screen.prefix + "_preview.png")])


# ---------------------------------------------------------------------------------
# Check: read the written skin files back the way the program reads them and refuse
# anything it would misread (a wrong field count, a code letter taken for another kind
# of line, a missing or misshapen picture, touch areas that overlap or are too small).
# ---------------------------------------------------------------------------------
MIN_TOUCH = 64          # every touch rectangle is at least 64 x 64 pixels
MIN_POINTS = 14         # no text below 14 points


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def split_label(line):
    """Label lines keep commas inside double quotes."""
    fields, cur, quoted = [], "", False
    for i, ch in enumerate(line):
        if ch == '"' and i > 0:
            quoted = not quoted
        if ch == "," and not quoted:
            fields.append(cur)
            cur = ""
        else:
            cur += ch
    return fields + [cur]


def read_rows(path, problems):
    """The lines of a skin file or include: UTF-8, each ending in CR LF."""
    data = open(path, "rb").read()
    try:
        text_ = data.decode("utf-8")
    except UnicodeDecodeError:
        problems.append(path + ": not UTF-8")
        return []
    if not text_.endswith("\r\n") or "\n" in text_.replace("\r\n", ""):
        problems.append(path + ": every line must end in CR LF")
    return text_.split("\r\n")[:-1]


def with_includes(rows, folder, problems, depth=0):
    """The item lines with each INC line replaced by the lines of the file it names."""
    out = []
    for line in rows:
        if line[:3].upper() != "INC":
            out.append(line)
            continue
        name = line[4:].strip()
        if depth >= 4 or not name or not os.path.exists(os.path.join(folder, name)):
            problems.append("%s: %s names no file to include" % (folder, line))
            continue
        out += with_includes(read_rows(os.path.join(folder, name), problems), folder, problems, depth + 1)
    return out


def check_skin_file(path, size=(W, H)):
    """size: of the screen's pictures; a menu shown over another screen is smaller."""
    SW, SH = size
    problems = []
    folder = os.path.dirname(path)
    rows = read_rows(path, problems)
    if len(rows) < 4 or rows[0].upper() != "DASHWRIGHT SKIN" or len(rows[1]) <= 9:
        return problems + [path + ": header, name or picture line missing"]
    pictures = rows[2].split(",")
    for name in pictures:
        if not os.path.exists(os.path.join(folder, name)):
            problems.append(path + ": missing picture " + name)
    for name in pictures[:4]:
        if os.path.exists(os.path.join(folder, name)) and png_size(os.path.join(folder, name)) != (SW, SH):
            problems.append(path + ": %s is not %dx%d" % (name, SW, SH))
    touch = []          # (kind, ident, rect) of everything a finger can hit
    lists = {}          # list name: its rectangle
    icon_height = 0     # of the browser list's look line

    def rect_of(fields, first=1):
        r = tuple(int(v) for v in fields[first:first + 4])
        if r[0] < 0 or r[1] < 0 or r[0] + r[2] > SW or r[1] + r[3] > SH or r[2] <= 0 or r[3] <= 0:
            problems.append("%s: %s lies outside the screen" % (path, fields[0]))
        return r

    def quoted(field, what):
        if len(field) < 2 or field[0] != '"' or field[-1] != '"':
            problems.append("%s: %s of %s is not in double quotes" % (path, what, line))

    def small_text(size, ident):
        if int(size) < MIN_POINTS:
            problems.append("%s: %s has text below %d points" % (path, ident, MIN_POINTS))

    for line in with_includes(rows[3:], folder, problems):
        if not line.strip() or line[0] in "#/":
            continue
        fields = line.split(",")
        code = line[0].upper()
        try:
            if code == "B":
                if len(fields) not in (6, 7):
                    raise ValueError("a button has 6 or 7 fields")
                quoted(fields[5], "the command")
                touch.append(("button", fields[0], rect_of(fields)))
            elif code == "K":
                if len(fields) not in (9, 10) or len(fields[8]) != 3:
                    raise ValueError("a key has 9 fields and one quoted character")
                for v in fields[5:8]:
                    if int(v) <= 0:
                        raise ValueError("key numbers and characters are above 0")
                touch.append(("button", fields[0], rect_of(fields)))
            elif code == "L":
                lf = split_label(line)
                if len(lf) != 12:
                    raise ValueError("a label has 12 fields")
                for i in (9, 10, 11):
                    quoted(lf[i], "field %d" % i)
                rect_of(lf)
                small_text(lf[8], lf[0])
            elif line[:3].upper() == "IMG":
                if len(fields) != 6:
                    raise ValueError("a picture line has 6 fields")
                quoted(fields[5], "the picture")
                rect_of(fields)
                if not os.path.exists(os.path.join(folder, fields[5][1:-1])):
                    problems.append(path + ": missing picture " + fields[5])
            elif code == "C":
                if len(fields) != 5:
                    raise ValueError("a cut-out line is C,x,y,w,h")
                rect_of(fields)
            elif code == "A":
                if len(fields) != 5:
                    raise ValueError("a program window line is A,x,y,w,h")
                rect_of(fields)
            elif line[:3].upper() == "IDL":
                if len(fields) != 2 or int(fields[1]) <= 0:
                    raise ValueError("an idle line is IDL,seconds")
            elif line[:2].upper() == "IL":
                check_list_look(fields, lists, icon_height, folder, problems, path)
            elif code == "I":
                if line[:3].upper() == "INC":
                    raise ValueError("an indicator code may not begin IL, IMG, IDL or INC")
                if len(fields) != 6:
                    raise ValueError("an indicator has 6 fields")
                quoted(fields[5], "the value")
                touch.append(("indicator", fields[5], rect_of(fields)))
            elif code == "S":
                if fields[0].upper() == "SD":
                    if len(fields) < 5:
                        raise ValueError("a list look has at least 5 fields")
                    icon_height = int(fields[4])
                elif len(fields) == 15:
                    rect_of(fields)
                    quoted(fields[10], "the fill")
                    quoted(fields[11], "the thumb")
                    quoted(fields[13], "the value")
                    for name in (fields[10], fields[11]):
                        if not os.path.exists(os.path.join(folder, name[1:-1])):
                            problems.append(path + ": missing picture " + name)
                    tx, ty, tw, th = rect_of(fields)
                    ax, ay, aw, ah = rect_of(fields, 5)
                    if not (ax <= tx and ay <= ty and tx + tw <= ax + aw and ty + th <= ay + ah):
                        problems.append(path + ": the track of %s lies outside its touch area" % fields[0])
                    touch.append(("slider", fields[0], (ax, ay, aw, ah)))
                elif len(fields) in (23, 26) and line[:2].upper() != "SC":
                    quoted(fields[-1], "the font")
                    small_text(fields[-2], fields[0])
                    touch.append(("list", fields[0], rect_of(fields)))
                    lists["PL" if len(fields) == 23 else "DL"] = rect_of(fields)
                else:
                    raise ValueError("an S line has 15 (slider), 23 or 26 (list) fields")
            elif code == "P":
                if len(fields) != 21:
                    raise ValueError("a phone list line has 21 fields")
                quoted(fields[19], "the font")
                small_text(fields[18], fields[0])
                touch.append(("list", fields[0], rect_of(fields)))
            elif code == "N":
                if line[:2].upper() != "NG" or len(fields) != 5:
                    raise ValueError("an N line is NG,x,y,w,h")
                rect_of(fields)
            elif code == "T" and len(fields) == 23 and fields[0][:3].upper() != "TMR":
                for i in range(5, 23):
                    quoted(fields[i], "zone command %d" % (i - 5))
                touch.append(("wheel", fields[0], rect_of(fields)))
            elif code == "T":
                if fields[0][:3].upper() == "TMR" or len(fields) != 14:
                    raise ValueError("a text box has 14 fields")
                quoted(fields[12], "the font")
                quoted(fields[13], "the name")
                rect_of(fields)
                small_text(fields[11], fields[0])
            else:
                raise ValueError("no line of this skin begins with " + line[0])
        except ValueError as err:
            problems.append("%s: %s: %s" % (path, line, err))
    for i, (kind, ident, r) in enumerate(touch):
        if r[2] < MIN_TOUCH or r[3] < MIN_TOUCH:
            problems.append("%s: %s is smaller than %dx%d" % (path, ident, MIN_TOUCH, MIN_TOUCH))
        for kind2, ident2, r2 in touch[i + 1:]:
            apart = (r[0] + r[2] <= r2[0] or r2[0] + r2[2] <= r[0] or
                     r[1] + r[3] <= r2[1] or r2[1] + r2[3] <= r[1])
            # A button may show an indicator over exactly its own rectangle.
            own = r == r2 and {kind, kind2} == {"button", "indicator"}
            if not apart and not own:
                problems.append("%s: %s and %s overlap" % (path, ident, ident2))
    return problems


def bmp_size(path):
    with open(path, "rb") as fh:
        head = fh.read(26)
    if head[:2] != b"BM":
        raise ValueError(path + " is not a BMP")
    return int.from_bytes(head[18:22], "little", signed=True), abs(int.from_bytes(head[22:26], "little", signed=True))


def check_list_look(fields, lists, icon_height, folder, problems, path):
    """An IL line: a list read before it, and row pictures of the list's width and one
    row's height (the look line's icon height + 4), so that none is stretched."""
    if not 4 <= len(fields) <= 8:
        raise ValueError("a list look line has 4 to 8 fields")
    if fields[1] not in lists:
        raise ValueError("no list %s stands before it" % fields[1])
    for name in fields[2:4]:
        full = os.path.join(folder, name)
        if not os.path.exists(full):
            problems.append(path + ": missing picture " + name)
        elif bmp_size(full) != (lists[fields[1]][2], icon_height + 4):
            problems.append("%s: %s is not %dx%d" % (path, name, lists[fields[1]][2], icon_height + 4))


# ---------------------------------------------------------------------------------
# The offline weather sample: the two answers of the weather service for one made-up
# place, as files in the folder layout a file:// weatherbase reads
# ("search/search" and "weather/local/<id>"), so that the weather screen can be seen
# without a network. Metric, whatever `weatherunits` asks for; the place's name says
# that it is a sample.
# ---------------------------------------------------------------------------------
SAMPLE_PLACE_ID = "DWSAMPL1"
SAMPLE_PLACE = "Sample Town (offline sample)"
# Forecast days: weekday, date, high, low, sunrise, sunset, then the day part and the
# night part: icon code, text, wind speed, gust, direction in degrees and as text,
# brief text, chance of precipitation, humidity.
SAMPLE_DAYS = [
    ("Tuesday", "Dec 16", "9", "3", "7:58 AM", "4:02 PM",
     ("30", "Partly Cloudy", "14", "N/A", "250", "WSW", "P Cloudy", "10", "71"),
     ("29", "Partly Cloudy", "10", "N/A", "240", "WSW", "P Cloudy", "10", "80")),
    ("Wednesday", "Dec 17", "8", "2", "7:59 AM", "4:02 PM",
     ("11", "Showers", "22", "40", "200", "SSW", "Showers", "60", "85"),
     ("12", "Rain", "25", "45", "190", "S", "Rain", "80", "90")),
    ("Thursday", "Dec 18", "6", "1", "8:00 AM", "4:03 PM",
     ("16", "Snow", "18", "N/A", "340", "NNW", "Snow", "80", "88"),
     ("14", "Light Snow", "12", "N/A", "350", "N", "Lt Snow", "50", "86")),
    ("Friday", "Dec 19", "5", "-1", "8:00 AM", "4:03 PM",
     ("4", "Thunderstorms", "30", "55", "270", "W", "T-Storms", "40", "78"),
     ("47", "Isolated T-Storms", "20", "N/A", "280", "W", "Iso T-Storms", "30", "80")),
    ("Saturday", "Dec 20", "7", "0", "8:01 AM", "4:04 PM",
     ("32", "Sunny", "8", "N/A", "90", "E", "Sunny", "0", "60"),
     ("31", "Clear", "5", "N/A", "80", "E", "Clear", "0", "70")),
]


def xml_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def sample_search():
    return ['<?xml version="1.0" encoding="UTF-8"?>', '<search ver="3.0">',
            '  <loc id="%s" type="1">%s</loc>' % (SAMPLE_PLACE_ID, xml_text(SAMPLE_PLACE)), "</search>"]


def sample_part(p, values):
    icon_, t, s, gust, d, wt, bt, ppcp, hmid = values
    return ['      <part p="%s">' % p, "        <icon>%s</icon>" % icon_, "        <t>%s</t>" % t,
            "        <wind>", "          <s>%s</s>" % s, "          <gust>%s</gust>" % gust,
            "          <d>%s</d>" % d, "          <t>%s</t>" % wt, "        </wind>",
            "        <bt>%s</bt>" % bt, "        <ppcp>%s</ppcp>" % ppcp, "        <hmid>%s</hmid>" % hmid,
            "      </part>"]


def sample_weather():
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<weather ver="2.0">',
           "  <head>", "    <locale>en_US</locale>", "    <form>MEDIUM</form>", "    <ut>C</ut>",
           "    <ud>km</ud>", "    <us>km/h</us>", "    <up>mb</up>", "    <ur>mm</ur>", "  </head>",
           '  <loc id="%s">' % SAMPLE_PLACE_ID, "    <dnam>%s</dnam>" % xml_text(SAMPLE_PLACE),
           "    <tm>9:41 AM</tm>", "    <lat>51.50</lat>", "    <lon>-0.12</lon>", "    <sunr>7:58 AM</sunr>",
           "    <suns>4:02 PM</suns>", "    <zone>0</zone>", "  </loc>",
           "  <cc>", "    <lsup>12/16/26 9:15 AM Local Time</lsup>", "    <obst>Sample Town Airfield</obst>",
           "    <tmp>7</tmp>", "    <flik>4</flik>", "    <t>Partly Cloudy</t>", "    <icon>30</icon>",
           "    <bar>", "      <r>1016.9</r>", "      <d>rising</d>", "    </bar>",
           "    <wind>", "      <s>14</s>", "      <gust>N/A</gust>", "      <d>250</d>", "      <t>WSW</t>",
           "    </wind>", "    <hmid>71</hmid>", "    <vis>16.1</vis>",
           "    <uv>", "      <i>1</i>", "      <t>Low</t>", "    </uv>", "    <dewp>2</dewp>",
           "    <moon>", "      <icon>21</icon>", "      <t>Waning Gibbous</t>", "    </moon>", "  </cc>",
           "  <dayf>", "    <lsup>12/16/26 8:00 AM Local Time</lsup>"]
    for d, (weekday, date, hi, low, sunr, suns, day, night) in enumerate(SAMPLE_DAYS):
        out += ['    <day d="%d" t="%s" dt="%s">' % (d, weekday, date), "      <hi>%s</hi>" % hi,
                "      <low>%s</low>" % low, "      <sunr>%s</sunr>" % sunr, "      <suns>%s</suns>" % suns]
        out += sample_part("d", day) + sample_part("n", night) + ["    </day>"]
    return out + ["  </dayf>", "</weather>"]


def write_weather_sample(out):
    folder = os.path.join(out, "weather-sample")
    for name, lines_ in (("search/search", sample_search()),
                         ("weather/local/" + SAMPLE_PLACE_ID, sample_weather())):
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write("".join(line + "\n" for line in lines_).encode("utf-8"))


LOADER_W, LOADER_H = 419, 169


def write_loader(out):
    """The start-up window: its picture and the places of its version and status lines."""
    mvg = (rect(0, 0, LOADER_W, 4, ACCENT)
           + rrect(0, 0, LOADER_W, LOADER_H, 0, "none", PANEL_EDGE, 1)
           + icon("music", 46, 66, 40, ACCENT, BG)
           + "push graphic-context gravity northwest stroke none fill '%s' font '%s' font-size 34 "
             "text 82,44 'Dashwright' pop graphic-context\n" % (TEXT, FONT)
           + rect(16, 118, LOADER_W - 32, 1, PANEL_EDGE))
    run(["-size", "%dx%d" % (LOADER_W, LOADER_H), "xc:" + BG] + draw_args(mvg) + PNG_OPTS
        + ["PNG24:" + os.path.join(out, "loader.png")])
    lines_ = ["DASHWRIGHT SKIN", "SKINNAME=Loader", "loader.png",
              "L_VERSION,%d,12,150,18,141,151,165,9,%s,%s,%s" % (LOADER_W - 166, q(LABEL_FONT),
                                                              q("dwver"), q("right")),
              "L_STATUS,16,128,%d,24,230,234,240,11,%s,%s,%s" % (LOADER_W - 32, q(LABEL_FONT + ":B"),
                                                              q("status"), q("left"))]
    with open(os.path.join(out, "loader.skin"), "wb") as fh:
        fh.write(crlf(lines_))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    argv = sys.argv[1:]
    if argv and argv[0] in ("--help", "-h"):
        print(__doc__.strip())
        return
    preview = None
    if len(argv) >= 2 and argv[0] == "--preview":
        preview = os.path.abspath(argv[1])
        argv = argv[2:]
    out = argv[0] if argv else os.path.join(here, "..", "..", "skins", "default")
    out = os.path.abspath(out)
    os.makedirs(out, exist_ok=True)
    screens = [make() for make in SCREENS]
    for screen in screens:
        write_layers(screen, out)
        with open(os.path.join(out, screen.filename), "wb") as fh:
            fh.write(crlf(skin_lines(screen)))
    for include in {id(i): i for screen in screens for i in screen.includes()}.values():
        with open(os.path.join(out, include.filename), "wb") as fh:
            fh.write(crlf(include_lines(include)))
    write_small_pictures(out, screens)
    write_settings_files(out)
    write_loader(out)
    write_weather_sample(out)
    write_navigation_pictures(out)
    write_sms_state_pictures(out)
    problems = []
    for screen in screens:
        problems += check_skin_file(os.path.join(out, screen.filename), screen.size)
    if problems:
        sys.exit("\n".join(problems))
    print("wrote the default skin to " + out)
    if preview:
        os.makedirs(preview, exist_ok=True)
        for screen in screens:
            write_preview(screen, out, preview)
        print("wrote previews to " + preview)


if __name__ == "__main__":
    main()
