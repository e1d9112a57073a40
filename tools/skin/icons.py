"""The shipped skin's icons, each drawn in a box of size s centred on
(cx, cy) with the drawing commands of drawing.py."""

import math

from drawing import circle, f, poly, polyline, rect, ring, rrect


# ---------------------------------------------------------------------------------
# Icons: drawn in a box of size s centred on (cx, cy); `hole` is the colour behind
# ---------------------------------------------------------------------------------
def icon(name, cx, cy, s, c, hole):
    k = s / 2.0

    def P(dx, dy):
        return (cx + dx * k, cy + dy * k)

    if name == "play":
        return poly([P(-0.7, -0.85), P(0.9, 0), P(-0.7, 0.85)], c)
    if name == "pause":
        return rect(cx - 0.7 * k, cy - 0.8 * k, 0.5 * k, 1.6 * k, c) + \
            rect(cx + 0.2 * k, cy - 0.8 * k, 0.5 * k, 1.6 * k, c)
    if name == "stop":
        return rect(cx - 0.72 * k, cy - 0.72 * k, 1.44 * k, 1.44 * k, c)
    if name in ("prev", "next"):
        m = -1 if name == "prev" else 1
        return rect(cx + m * 0.78 * k - (0.2 * k if m > 0 else 0), cy - 0.8 * k, 0.2 * k, 1.6 * k, c) + \
            poly([P(-0.75 * m, -0.8), P(0.0, 0), P(-0.75 * m, 0.8)], c) + \
            poly([P(0.0, -0.8), P(0.72 * m, 0), P(0.0, 0.8)], c)
    if name in ("seekdown", "seekup"):
        m = -1 if name == "seekdown" else 1
        return poly([P(-0.9 * m, -0.75), P(0.0, 0), P(-0.9 * m, 0.75)], c) + \
            poly([P(0.0, -0.75), P(0.9 * m, 0), P(0.0, 0.75)], c)
    if name in ("left", "right", "finedown", "fineup"):
        m = -1 if name in ("left", "finedown") else 1
        return poly([P(-0.55 * m, -0.8), P(0.65 * m, 0), P(-0.55 * m, 0.8)], c)
    if name == "back":
        return poly([P(0.85, -0.18), P(-0.1, -0.18), P(-0.1, -0.6), P(-0.9, 0), P(-0.1, 0.6),
                     P(-0.1, 0.18), P(0.85, 0.18)], c)
    if name == "home":
        return poly([P(0, -0.95), P(0.95, -0.05), P(0.7, -0.05), P(0.7, 0.85), P(0.22, 0.85),
                     P(0.22, 0.3), P(-0.22, 0.3), P(-0.22, 0.85), P(-0.7, 0.85), P(-0.7, -0.05),
                     P(-0.95, -0.05)], c)
    if name == "music":
        return circle(cx - 0.5 * k, cy + 0.6 * k, 0.3 * k, c) + \
            circle(cx + 0.55 * k, cy + 0.45 * k, 0.3 * k, c) + \
            rect(cx - 0.32 * k, cy - 0.7 * k, 0.16 * k, 1.3 * k, c) + \
            rect(cx + 0.73 * k, cy - 0.85 * k, 0.16 * k, 1.3 * k, c) + \
            poly([P(-0.32, -0.7), P(0.89, -0.95), P(0.89, -0.62), P(-0.32, -0.37)], c)
    if name == "folder":
        return poly([P(-0.95, -0.7), P(-0.25, -0.7), P(-0.08, -0.48), P(0.95, -0.48),
                     P(0.95, 0.75), P(-0.95, 0.75)], c) + \
            rect(cx - 0.95 * k, cy - 0.3 * k, 1.9 * k, 0.08 * k, hole)
    if name == "folderup":
        return icon("folder", cx, cy, s, c, hole) + \
            poly([P(0, -0.22), P(0.38, 0.2), P(0.13, 0.2), P(0.13, 0.58), P(-0.13, 0.58),
                  P(-0.13, 0.2), P(-0.38, 0.2)], hole)
    if name == "radio":
        return polyline([P(-0.55, -0.35), P(0.55, -0.95)], c, 0.12 * k) + \
            rrect(cx - 0.95 * k, cy - 0.4 * k, 1.9 * k, 1.3 * k, 0.18 * k, c) + \
            circle(cx - 0.42 * k, cy + 0.25 * k, 0.3 * k, hole) + \
            rect(cx + 0.15 * k, cy - 0.05 * k, 0.6 * k, 0.12 * k, hole) + \
            rect(cx + 0.15 * k, cy + 0.22 * k, 0.6 * k, 0.12 * k, hole) + \
            rect(cx + 0.15 * k, cy + 0.49 * k, 0.6 * k, 0.12 * k, hole)
    if name == "gear":
        pts = []
        teeth = 8
        for i in range(teeth * 4):
            a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
            r = 0.95 if (i % 4) in (0, 1) else 0.7
            pts.append(P(r * math.cos(a), r * math.sin(a)))
        return poly(pts, c) + circle(cx, cy, 0.32 * k, hole)
    if name == "pencil":
        a = math.radians(45)
        ux, uy = math.cos(a), -math.sin(a)      # along the pencil, towards the top right
        vx, vy = -uy, ux                        # across it

        def Q(t, u):
            return P(t * ux + u * vx, t * uy + u * vy)
        return poly([Q(-0.55, -0.22), Q(0.85, -0.22), Q(0.85, 0.22), Q(-0.55, 0.22)], c) + \
            poly([Q(-0.62, -0.22), Q(-1.05, 0), Q(-0.62, 0.22)], c)
    if name == "power":
        return ring(cx, cy, 0.72 * k, c, 0.2 * k, -50, 230) + \
            polyline([P(0, -0.95), P(0, -0.15)], c, 0.2 * k)
    if name in ("up", "down"):
        m = -1 if name == "up" else 1
        return polyline([P(-0.7, -0.35 * m), P(0, 0.35 * m), P(0.7, -0.35 * m)], c, 0.24 * k)
    if name in ("volminus", "volplus", "volmute", "speaker"):
        out = poly([P(-0.95, -0.3), P(-0.55, -0.3), P(-0.1, -0.75), P(-0.1, 0.75),
                    P(-0.55, 0.3), P(-0.95, 0.3)], c)
        if name == "volminus":
            out += rect(cx + 0.2 * k, cy - 0.1 * k, 0.75 * k, 0.2 * k, c)
        elif name == "volplus":
            out += rect(cx + 0.2 * k, cy - 0.1 * k, 0.75 * k, 0.2 * k, c) + \
                rect(cx + 0.475 * k, cy - 0.375 * k, 0.2 * k, 0.75 * k, c)
        elif name == "volmute":
            out += polyline([P(0.25, -0.35), P(0.9, 0.35)], c, 0.18 * k) + \
                polyline([P(0.25, 0.35), P(0.9, -0.35)], c, 0.18 * k)
        else:
            out += ring(cx + 0.05 * k, cy, 0.45 * k, c, 0.14 * k, -45, 45) + \
                ring(cx + 0.05 * k, cy, 0.8 * k, c, 0.14 * k, -45, 45)
        return out
    if name == "plus":
        return rect(cx - 0.8 * k, cy - 0.12 * k, 1.6 * k, 0.24 * k, c) + \
            rect(cx - 0.12 * k, cy - 0.8 * k, 0.24 * k, 1.6 * k, c)
    if name == "backspace":
        return poly([P(-0.95, 0), P(-0.45, -0.65), P(0.95, -0.65), P(0.95, 0.65), P(-0.45, 0.65)], c) + \
            polyline([P(-0.05, -0.28), P(0.5, 0.28)], hole, 0.16 * k) + \
            polyline([P(-0.05, 0.28), P(0.5, -0.28)], hole, 0.16 * k)
    if name == "enter":
        return polyline([P(0.75, -0.75), P(0.75, 0.2), P(-0.6, 0.2)], c, 0.2 * k) + \
            poly([P(-0.95, 0.2), P(-0.45, -0.2), P(-0.45, 0.6)], c)
    if name in ("shift", "caps"):
        top = -0.95 if name == "shift" else -1.0
        base = 0.55 if name == "shift" else 0.3
        out = polyline([P(0, top), P(0.8, -0.05), P(0.35, -0.05), P(0.35, base), P(-0.35, base),
                     P(-0.35, -0.05), P(-0.8, -0.05), P(0, top)], c, 0.14 * k)
        if name == "caps":
            out += rect(cx - 0.42 * k, cy + 0.58 * k, 0.84 * k, 0.2 * k, c)
        return out
    if name == "clear":
        return polyline([P(-0.6, -0.6), P(0.6, 0.6)], c, 0.22 * k) + \
            polyline([P(-0.6, 0.6), P(0.6, -0.6)], c, 0.22 * k)
    if name == "daynight":
        return ring(cx, cy, 0.75 * k, c, 0.16 * k) + \
            "push graphic-context fill '%s' stroke none path 'M %s,%s A %s,%s 0 0,1 %s,%s Z' pop graphic-context\n" % (
                c, f(cx), f(cy - 0.75 * k), f(0.75 * k), f(0.75 * k), f(cx), f(cy + 0.75 * k))
    if name == "reload":
        tip = P(0.72 * math.cos(math.radians(-20)), 0.72 * math.sin(math.radians(-20)))
        return ring(cx, cy, 0.72 * k, c, 0.18 * k, 20, 320) + \
            poly([(tip[0] - 0.35 * k, tip[1] - 0.05 * k), (tip[0] + 0.33 * k, tip[1] - 0.12 * k),
                  (tip[0] + 0.05 * k, tip[1] + 0.42 * k)], c)
    if name == "star":
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 0.95 if i % 2 == 0 else 0.4
            pts.append(P(r * math.cos(a), r * math.sin(a)))
        return poly(pts, c)
    if name == "keypad":
        out = ""
        for row in range(3):
            for col in range(3):
                out += rrect(cx + (-0.9 + col * 0.65) * k, cy + (-0.9 + row * 0.65) * k,
                             0.5 * k, 0.5 * k, 0.08 * k, c)
        return out
    if name == "scan":
        return ring(cx - 0.15 * k, cy - 0.15 * k, 0.55 * k, c, 0.2 * k) + \
            polyline([P(0.28, 0.28), P(0.85, 0.85)], c, 0.26 * k)
    if name == "list":
        out = ""
        for i in range(3):
            out += rect(cx - 0.9 * k, cy + (-0.7 + i * 0.6) * k, 1.2 * k, 0.2 * k, c)
        return out + poly([P(0.45, 0.1), P(0.95, 0.45), P(0.45, 0.8)], c)
    if name == "repeat":
        # Two arrows chasing each other round a rounded loop.
        return polyline([P(-0.75, 0.1), P(-0.75, -0.45), P(0.55, -0.45)], c, 0.16 * k) + \
            poly([P(0.45, -0.75), P(0.95, -0.45), P(0.45, -0.15)], c) + \
            polyline([P(0.75, -0.1), P(0.75, 0.45), P(-0.55, 0.45)], c, 0.16 * k) + \
            poly([P(-0.45, 0.15), P(-0.95, 0.45), P(-0.45, 0.75)], c)
    if name == "shuffle":
        # Two crossing paths, each ending in an arrow head.
        return polyline([P(-0.95, -0.5), P(-0.45, -0.5), P(0.25, 0.5), P(0.6, 0.5)], c, 0.16 * k) + \
            polyline([P(-0.95, 0.5), P(-0.45, 0.5), P(0.25, -0.5), P(0.6, -0.5)], c, 0.16 * k) + \
            poly([P(0.55, -0.8), P(0.98, -0.5), P(0.55, -0.2)], c) + \
            poly([P(0.55, 0.2), P(0.98, 0.5), P(0.55, 0.8)], c)
    if name == "minus":
        return rect(cx - 0.8 * k, cy - 0.12 * k, 1.6 * k, 0.24 * k, c)
    if name == "logo":
        # An amber disc with a dark road running to the horizon.
        return circle(cx, cy, 0.95 * k, c) + \
            poly([P(-0.12, -0.7), P(0.12, -0.7), P(0.5, 0.75), P(-0.5, 0.75)], hole) + \
            rect(cx - 0.04 * k, cy - 0.35 * k, 0.08 * k, 0.2 * k, c) + \
            rect(cx - 0.05 * k, cy + 0.05 * k, 0.1 * k, 0.25 * k, c) + \
            rect(cx - 0.06 * k, cy + 0.45 * k, 0.12 * k, 0.25 * k, c)
    if name == "skins":
        # A painter's palette: a disc with paint spots and a thumb hole.
        out = circle(cx, cy, 0.9 * k, c) + circle(cx + 0.35 * k, cy + 0.4 * k, 0.2 * k, hole)
        for dx, dy in ((-0.45, -0.3), (0.0, -0.55), (0.45, -0.3), (-0.5, 0.2)):
            out += circle(cx + dx * k, cy + dy * k, 0.13 * k, hole)
        return out
    if name == "more":
        # Four small tiles: the screens behind this one.
        out = ""
        for dx, dy in ((-0.85, -0.85), (0.1, -0.85), (-0.85, 0.1), (0.1, 0.1)):
            out += rrect(cx + dx * k, cy + dy * k, 0.75 * k, 0.75 * k, 0.14 * k, c)
        return out
    if name == "plugin":
        # A plug: its body, two pins and the cable.
        return rrect(cx - 0.55 * k, cy - 0.35 * k, 1.1 * k, 0.8 * k, 0.18 * k, c) + \
            rect(cx - 0.35 * k, cy - 0.85 * k, 0.16 * k, 0.5 * k, c) + \
            rect(cx + 0.19 * k, cy - 0.85 * k, 0.16 * k, 0.5 * k, c) + \
            rect(cx - 0.09 * k, cy + 0.45 * k, 0.18 * k, 0.5 * k, c)
    if name == "web":
        # A globe: its outline, the equator, two parallels and a meridian's curve.
        out = ring(cx, cy, 0.85 * k, c, 0.12 * k) + ring(cx, cy, 0.85 * k, c, 0.1 * k)
        out += polyline([P(-0.85, 0), P(0.85, 0)], c, 0.1 * k)
        out += polyline([P(-0.7, -0.45), P(0.7, -0.45)], c, 0.08 * k)
        out += polyline([P(-0.7, 0.45), P(0.7, 0.45)], c, 0.08 * k)
        curve = [P(0.4 * math.sin(math.pi * i / 12), -0.85 * math.cos(math.pi * i / 12)) for i in range(13)]
        out += polyline(curve, c, 0.09 * k)
        return out + polyline([(2 * cx - x, y) for x, y in curve], c, 0.09 * k)
    if name == "weather":
        # A sun behind a cloud; the cloud's outline in the hole colour keeps them apart.
        def cloud(col, grow):
            return rrect(cx - (0.7 + grow) * k, cy + (0.05 - grow) * k, (1.6 + 2 * grow) * k,
                         (0.7 + 2 * grow) * k, (0.35 + grow) * k, col) + \
                circle(cx - 0.2 * k, cy + 0.1 * k, (0.42 + grow) * k, col) + \
                circle(cx + 0.3 * k, cy - 0.05 * k, (0.5 + grow) * k, col)
        out = circle(cx - 0.4 * k, cy - 0.45 * k, 0.42 * k, c)
        for i in range(8):
            a = math.pi * i / 4
            out += polyline([P(-0.4 + 0.58 * math.cos(a), -0.45 + 0.58 * math.sin(a)),
                             P(-0.4 + 0.8 * math.cos(a), -0.45 + 0.8 * math.sin(a))], c, 0.1 * k)
        return out + cloud(hole, 0.12) + cloud(c, 0)
    if name == "compass":
        # A compass: its ring and a needle pointing north-east, the north half solid.
        a = math.radians(-45)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        return ring(cx, cy, 0.85 * k, c, 0.14 * k) + \
            poly([P(0.62 * ux, 0.62 * uy), P(0.2 * vx, 0.2 * vy), P(-0.2 * vx, -0.2 * vy)], c) + \
            polyline([P(0.2 * vx, 0.2 * vy), P(-0.62 * ux, -0.62 * uy), P(-0.2 * vx, -0.2 * vy)], c, 0.09 * k)
    if name == "map":
        # A folded map: three panels, the middle one set back.
        return poly([P(-0.95, -0.6), P(-0.35, -0.8), P(-0.35, 0.6), P(-0.95, 0.8)], c) + \
            poly([P(-0.25, -0.78), P(0.25, -0.6), P(0.25, 0.78), P(-0.25, 0.6)], c) + \
            poly([P(0.35, -0.6), P(0.95, -0.8), P(0.95, 0.6), P(0.35, 0.8)], c)
    if name == "place":
        # A map pin: a round head with a hole, narrowing to its point.
        return circle(cx, cy - 0.3 * k, 0.58 * k, c) + \
            poly([P(-0.5, -0.05), P(0.5, -0.05), P(0, 0.95)], c) + \
            circle(cx, cy - 0.3 * k, 0.22 * k, hole)
    if name == "target":
        # Cross hairs over a ring: the car's own position.
        return ring(cx, cy, 0.55 * k, c, 0.16 * k) + circle(cx, cy, 0.16 * k, c) + \
            rect(cx - 0.06 * k, cy - 0.95 * k, 0.12 * k, 0.3 * k, c) + \
            rect(cx - 0.06 * k, cy + 0.65 * k, 0.12 * k, 0.3 * k, c) + \
            rect(cx - 0.95 * k, cy - 0.06 * k, 0.3 * k, 0.12 * k, c) + \
            rect(cx + 0.65 * k, cy - 0.06 * k, 0.3 * k, 0.12 * k, c)
    if name == "route":
        # A winding road from a dot to a flag.
        return polyline([P(-0.7, 0.75), P(-0.7, 0.1), P(0.6, 0.1), P(0.6, -0.55)], c, 0.16 * k) + \
            circle(cx - 0.7 * k, cy + 0.75 * k, 0.2 * k, c) + \
            poly([P(0.6, -0.95), P(0.98, -0.78), P(0.6, -0.6)], c)
    if name == "film":
        # A film frame: a strip with sprocket holes down both sides and a picture between.
        out = rrect(cx - 0.9 * k, cy - 0.75 * k, 1.8 * k, 1.5 * k, 0.12 * k, c)
        for i in range(4):
            y = cy + (-0.6 + i * 0.36) * k
            out += rect(cx - 0.78 * k, y, 0.16 * k, 0.2 * k, hole) + rect(cx + 0.62 * k, y, 0.16 * k, 0.2 * k, hole)
        return out + rect(cx - 0.45 * k, cy - 0.55 * k, 0.9 * k, 1.1 * k, hole)
    if name == "tv":
        # A screen on a small stand.
        return rrect(cx - 0.95 * k, cy - 0.75 * k, 1.9 * k, 1.25 * k, 0.15 * k, c) + \
            rect(cx - 0.78 * k, cy - 0.58 * k, 1.56 * k, 0.91 * k, hole) + \
            rect(cx - 0.08 * k, cy + 0.5 * k, 0.16 * k, 0.25 * k, c) + \
            rrect(cx - 0.5 * k, cy + 0.72 * k, 1.0 * k, 0.16 * k, 0.06 * k, c)
    if name == "satellite":
        # A satellite: a body between two striped solar panels, an aerial on top.
        out = rect(cx - 0.42 * k, cy - 0.06 * k, 0.84 * k, 0.12 * k, c)
        for m in (-1, 1):
            px = cx + (0.42 if m > 0 else -0.95) * k
            out += rect(px, cy - 0.4 * k, 0.53 * k, 0.8 * k, c) + \
                rect(px + 0.24 * k, cy - 0.4 * k, 0.06 * k, 0.8 * k, hole)
        return out + rrect(cx - 0.24 * k, cy - 0.5 * k, 0.48 * k, 1.0 * k, 0.1 * k, c) + \
            rect(cx - 0.04 * k, cy - 0.9 * k, 0.08 * k, 0.42 * k, c) + circle(cx, cy - 0.9 * k, 0.1 * k, c)
    if name == "zoom":
        # A frame with its four corners pointing out: the picture's shape changes.
        out = ""
        for mx, my in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            out += polyline([P(0.9 * mx, 0.35 * my), P(0.9 * mx, 0.8 * my), P(0.45 * mx, 0.8 * my)], c, 0.16 * k)
        return out + rrect(cx - 0.45 * k, cy - 0.3 * k, 0.9 * k, 0.6 * k, 0.08 * k, c)
    if name == "hide":
        # The control strip going down and out of the picture.
        return rrect(cx - 0.9 * k, cy - 0.9 * k, 1.8 * k, 1.2 * k, 0.12 * k, c) + \
            rect(cx - 0.75 * k, cy - 0.75 * k, 1.5 * k, 0.9 * k, hole) + \
            polyline([P(-0.45, 0.45), P(0, 0.85), P(0.45, 0.45)], c, 0.2 * k)
    if name in ("prevdir", "nextdir"):
        # A folder with an arrow to the folder before or after.
        m = -1 if name == "prevdir" else 1
        return icon("folder", cx, cy, s, c, hole) + \
            poly([P(-0.35 * m, -0.05), P(0.4 * m, 0.3), P(-0.35 * m, 0.65)], hole)
    if name == "say":
        # A speech bubble with three lines of text.
        out = rrect(cx - 0.95 * k, cy - 0.8 * k, 1.9 * k, 1.25 * k, 0.3 * k, c) + \
            poly([P(-0.55, 0.35), P(-0.1, 0.35), P(-0.6, 0.9)], c)
        for i in range(3):
            out += rect(cx - 0.6 * k, cy + (-0.5 + i * 0.3) * k, (1.2 - 0.3 * (i == 2)) * k, 0.12 * k, hole)
        return out
    if name in ("phone", "hangup"):
        # A handset: a curved handle from the ear piece at the top left to the mouth
        # piece at the bottom right, both pieces turned towards the face; hung up, it
        # lies on its back.
        turn = 0 if name == "phone" else math.radians(135)
        rc, rs = math.cos(turn), math.sin(turn)

        def R(ux, uy):
            return P(ux * rc - uy * rs, ux * rs + uy * rc)
        ox, oy, radius = 0.62, -0.62, 1.2

        def on_arc(deg, r=radius):
            a = math.radians(deg)
            return ox + r * math.cos(a), oy + r * math.sin(a)
        handle = [R(*on_arc(100 + 70 * i / 10.0)) for i in range(11)]
        out = polyline(handle, c, 0.34 * k)
        for deg in (100, 170):
            out += polyline([R(*on_arc(deg)), R(*on_arc(deg, radius - 0.45))], c, 0.56 * k)
        return out
    if name == "person":
        # A head over the shoulders.
        return circle(cx, cy - 0.42 * k, 0.38 * k, c) + \
            rrect(cx - 0.8 * k, cy + 0.1 * k, 1.6 * k, 0.85 * k, 0.4 * k, c)
    if name == "envelope":
        # A letter: its body and the flap's two edges.
        return rrect(cx - 0.95 * k, cy - 0.62 * k, 1.9 * k, 1.24 * k, 0.12 * k, c) + \
            polyline([P(-0.8, -0.48), P(0, 0.12), P(0.8, -0.48)], hole, 0.14 * k)
    if name == "quote":
        # Two opening quotation marks.
        return circle(cx - 0.4 * k, cy - 0.1 * k, 0.3 * k, c) + circle(cx + 0.4 * k, cy - 0.1 * k, 0.3 * k, c) + \
            poly([P(-0.7, -0.1), P(-0.45, -0.75), P(-0.2, -0.75), P(-0.4, -0.1)], c) + \
            poly([P(0.1, -0.1), P(0.35, -0.75), P(0.6, -0.75), P(0.4, -0.1)], c)
    if name == "forward":
        # An arrow leaving to the right over a bar.
        return poly([P(-0.9, -0.15), P(0.2, -0.15), P(0.2, -0.55), P(0.95, 0.05), P(0.2, 0.65), P(0.2, 0.25),
                     P(-0.9, 0.25)], c)
    if name == "check":
        return polyline([P(-0.7, 0.05), P(-0.2, 0.55), P(0.75, -0.5)], c, 0.24 * k)
    raise ValueError("unknown icon " + name)
