#!/usr/bin/env python3
"""Draws the program's icons and writes them as PNG files next to this script.

Plain Python, no imaging library: each icon is a stack of shapes given as
inside-tests; every pixel is sampled on a fine grid and averaged, which gives
the edges their anti-aliasing. Run it again after changing a drawing.
"""
import math
import os
import struct
import zlib

SAMPLES = 8  # per pixel and axis


def hex_colour(text, alpha=255):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), alpha)


def render(size, layers, grid=None):
    """layers: (colour, inside(x, y)) from bottom to top, drawn on a grid of
    grid units (default: size) stretched over size pixels; returns RGBA rows."""
    rows = []
    step = 1.0 / SAMPLES
    unit = (grid or size) / size
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                y = (py + (sy + 0.5) * step) * unit
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) * step) * unit
                    for colour, inside in reversed(layers):
                        if inside(x, y):
                            a = colour[3] / 255.0
                            acc[0] += colour[0] * a
                            acc[1] += colour[1] * a
                            acc[2] += colour[2] * a
                            acc[3] += a
                            break
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [min(255, round(c / acc[3])) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes -------------------------------------------------------------------

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return inside


def gear(cx, cy, r_body, r_tip, teeth, tooth_width, r_hole=0.0, phase=0.0):
    """A gear wheel: a ring with teeth of constant width reaching r_tip."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d < r_hole or d > r_tip:
            return False
        if d <= r_body:
            return True
        angle = math.atan2(dy, dx) - phase
        sector = 2 * math.pi / teeth
        nearest = round(angle / sector) * sector
        # distance from the tooth's centre line
        off = abs(d * math.sin(angle - nearest))
        # teeth narrow a little towards the tip
        t = (d - r_body) / (r_tip - r_body)
        return off <= tooth_width / 2 * (1.0 - 0.25 * t) and math.cos(angle - nearest) > 0
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: all(s(x, y) for s in shapes)


def polygon(points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y):
                if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    result = not result
        return result
    return inside


def arc(cx, cy, r_in, r_out, start_deg, end_deg):
    """Ring segment counterclockwise from start_deg to end_deg (y up)."""
    def inside(x, y):
        dx, dy = x - cx, cy - y
        d = math.hypot(dx, dy)
        if d < r_in or d > r_out:
            return False
        a = math.degrees(math.atan2(dy, dx)) % 360
        span = (end_deg - start_deg) % 360
        return (a - start_deg) % 360 <= span
    return inside


# Icons --------------------------------------------------------------------

STEEL_DARK = hex_colour("#262c33")
STEEL = hex_colour("#6f7d8c")
STEEL_LIGHT = hex_colour("#9aa8b6")
CARD = hex_colour("#f6eed9")
CARD_EDGE = hex_colour("#5b4a2e")
INK = hex_colour("#1f3f73")
LINES = hex_colour("#8a7a5c")


HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)
BUTTON_SIZES = (24, 32, 48)


def app_icon(size):
    """A gear wheel with a contact card on its hub. The card is laid out on a
    32 px grid and the hub's face on a 16 px grid; both scale with the size."""
    s = size / 32.0
    c = size / 2.0
    layers = [
        (STEEL_DARK, gear(c, c, 12.2 * s, 15.6 * s, 8, 6.2 * s, phase=math.pi / 8)),
        (STEEL, gear(c, c, 11.3 * s, 14.6 * s, 8, 4.6 * s, phase=math.pi / 8)),
        (STEEL_LIGHT, intersect(gear(c, c, 11.3 * s, 14.6 * s, 8, 4.6 * s, phase=math.pi / 8),
                                lambda x, y: (x - c) + (y - c) < -6.0 * s)),
        (STEEL_DARK, disc(c, c, 9.2 * s)),
    ]
    if size >= 32:
        # a contact card over the wheel's hub
        layers += [
            (CARD_EDGE, rounded_rect(5.0 * s, 9.0 * s, 27.0 * s, 23.0 * s, 2.0 * s)),
            (CARD, rounded_rect(6.0 * s, 10.0 * s, 26.0 * s, 22.0 * s, 1.3 * s)),
            (INK, intersect(union(disc(11.5 * s, 13.8 * s, 2.5 * s), ellipse(11.5 * s, 21.0 * s, 4.2 * s, 4.0 * s)),
                            rect(6.0 * s, 10.0 * s, 26.0 * s, 22.0 * s))),
            (LINES, rect(17.0 * s, 12.5 * s, 24.0 * s, 13.7 * s)),
            (LINES, rect(17.0 * s, 15.5 * s, 23.0 * s, 16.7 * s)),
            (LINES, rect(17.0 * s, 18.5 * s, 24.0 * s, 19.7 * s)),
        ]
    else:
        # too small for a card: the face of the hub shows the person alone
        t = size / 16.0
        layers += [
            (CARD, disc(c, c, 4.9 * t)),
            (INK, intersect(union(disc(8.0 * t, 6.9 * t, 1.7 * t), ellipse(8.0 * t, 12.3 * t, 3.3 * t, 3.2 * t)),
                            disc(c, c, 4.9 * t))),
        ]
    return layers


def reload_icon():
    green_dark = hex_colour("#1c5a23")
    green = hex_colour("#3aa848")
    cx = cy = 8.0
    start, end = 0.0, 100.0  # the gap, counterclockwise from start to end
    theta = math.radians(end)
    radial = (math.cos(theta), -math.sin(theta))
    tangent = (math.sin(theta), math.cos(theta))  # clockwise on screen

    def head(r_in, r_out, back, length):
        mid = (r_in + r_out) / 2
        base = (-tangent[0] * back, -tangent[1] * back)
        p_in = (cx + radial[0] * r_in + base[0], cy + radial[1] * r_in + base[1])
        p_out = (cx + radial[0] * r_out + base[0], cy + radial[1] * r_out + base[1])
        tip = (cx + radial[0] * mid + tangent[0] * length, cy + radial[1] * mid + tangent[1] * length)
        return polygon([p_in, p_out, tip])

    return [
        (green_dark, union(arc(cx, cy, 2.9, 6.3, end - 5, start + 360 + 3), head(1.0, 8.4, 0.7, 5.6))),
        (green, union(arc(cx, cy, 3.7, 5.5, end - 5, start + 360), head(1.9, 7.4, 0.0, 4.4))),
    ]


def about_icon():
    return [
        (hex_colour("#16346b"), disc(8.0, 8.0, 7.6)),
        (hex_colour("#2f63c4"), disc(8.0, 8.0, 6.6)),
        (hex_colour("#5b8be0"), intersect(disc(8.0, 8.0, 6.6), disc(6.5, 6.0, 4.0))),
        (hex_colour("#ffffff"), union(disc(8.0, 4.4, 1.35),
                                      rect(7.0, 6.6, 9.0, 11.6),
                                      rect(6.0, 6.6, 9.0, 7.6),
                                      rect(6.0, 11.0, 10.0, 12.2))),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "app32.png": (32, app_icon(32)),
        "app16.png": (16, app_icon(16)),
        "reload16.png": (16, reload_icon()),
        "about16.png": (16, about_icon()),
    }
    # The application icon for the desktop's icon theme: the small drawing at
    # 16 px, the card from 32 px up. The vector version is hicolor/scalable.
    for size in HICOLOR_SIZES:
        icons[os.path.join("hicolor", "%dx%d" % (size, size), "merovil.png")] = (size, app_icon(size))
    # The button icons, drawn on a 16 px grid, also at the sizes that screens
    # scaled by 1.5, 2 and 3 take, so that they are sharp there too.
    for size in BUTTON_SIZES:
        icons["reload%d.png" % size] = (size, reload_icon(), 16)
        icons["about%d.png" % size] = (size, about_icon(), 16)
    for name, (size, layers, *grid) in icons.items():
        path = os.path.join(here, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, size, render(size, layers, *grid))


if __name__ == "__main__":
    main()
