#!/usr/bin/env python3
"""Draws the mini clock's skins into assets/skin/.

Standard library only; the output depends on nothing but this file. Writes 24-bit BMP files:

- three analogue faces (100 x 100): magenta (255, 0, 255) all round the round face, which the
  clock cuts away; the program draws the hands from the centre, up to 39 pixels long;
- two digital faces (130 x 45) with the digit box at (10, 10), marked by pure black in its left
  column and in the column 109 to the right over 25 rows, and beside each its digit strip, the
  face's file name followed by "b": 162 x 25, digit d at column 15 d, the 8-pixel colon at 150,
  a 2-pixel edge piece at 160.

Pure black is the see-through colour of the layered clock, so nothing but the box marker uses
it. The outer edge of every face is hard (no blending into the magenta, which would leave a
pink fringe); everything inside is drawn with 4 x 4 supersampling.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', 'skin'))

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
SUPER = 4


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b); rows stored bottom-up, padded to four bytes."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (stride - width * 3)
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def to_byte(colour):
    r, g, b = (int(round(max(0.0, min(255.0, c)))) for c in colour)
    if (r, g, b) == BLACK:
        r = 1  # never the see-through colour by accident
    return (r, g, b)


def render(width, height, shade):
    """Supersamples shade(x, y) -> colour over continuous pixel coordinates."""
    picture = {}
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0]
            for j in range(SUPER):
                for i in range(SUPER):
                    c = shade(x + (i + 0.5) / SUPER, y + (j + 0.5) / SUPER)
                    for k in range(3):
                        acc[k] += c[k]
            picture[x, y] = to_byte([a / (SUPER * SUPER) for a in acc])
    return picture


# ---- shapes --------------------------------------------------------------------------------

def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx - x, ay + t * dy - y
    return math.hypot(px, py)


def inside_polygon(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def rounded_rect_inside(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# ---- analogue faces ------------------------------------------------------------------------

FACE = 100
CX = CY = FACE / 2
OUTER = 49.0


def analogue_face(style):
    """style: dict of colours and tick shapes; returns the pixel function for write_bmp."""
    def shade(x, y):
        d = math.hypot(x - CX, y - CY)
        # rim: a band with a soft highlight toward the top-left
        light = ((CX - x) + (CY - y)) / (2 * OUTER)
        if d > OUTER - style['rim']:
            return mix(style['rim_dark'], style['rim_light'], 0.5 + 0.5 * light)
        if d > OUTER - style['rim'] - 1.2:
            return style['rim_line']
        t = d / OUTER
        colour = mix(style['centre'], style['edge'], t * t)
        colour = mix(colour, style['glow'], max(0.0, light) * 0.25)
        angle = math.degrees(math.atan2(x - CX, CY - y)) % 360
        # ticks: hour marks every 30 degrees, minute dots every 6
        nearest = round(angle / 6) * 6
        a = math.radians(nearest)
        ux, uy = math.sin(a), -math.cos(a)
        inner_r = OUTER - style['rim'] - 3
        if nearest % 30 == 0:
            length = style['quarter'] if nearest % 90 == 0 else style['hour']
            width = style['tick_w'] * (1.35 if nearest % 90 == 0 else 1.0)
            dist = segment_distance(x, y, CX + ux * inner_r, CY + uy * inner_r,
                                    CX + ux * (inner_r - length), CY + uy * (inner_r - length))
            if dist <= width / 2:
                return style['tick']
        elif style['minute_dots']:
            if math.hypot(x - (CX + ux * (inner_r - 0.8)), y - (CY + uy * (inner_r - 0.8))) <= 0.7:
                return mix(colour, style['tick'], 0.6)
        if style.get('ring') and abs(d - style['ring']) < 0.5:
            return mix(colour, style['tick'], 0.35)
        if d <= 3.2:
            return style['hub']
        return colour

    picture = render(FACE, FACE, shade)

    def pixel(x, y):
        # the hard outer edge: whole pixels in or out, judged at their centre
        if math.hypot(x + 0.5 - CX, y + 0.5 - CY) > OUTER:
            return MAGENTA
        return picture[x, y]
    return pixel


CELADON = {
    'rim': 3.5, 'rim_dark': (88, 128, 114), 'rim_light': (170, 204, 188), 'rim_line': (120, 160, 145),
    'centre': (226, 238, 228), 'edge': (182, 212, 196), 'glow': (255, 255, 250),
    'tick': (62, 108, 96), 'tick_w': 2.0, 'hour': 6.0, 'quarter': 8.5, 'minute_dots': True,
    'ring': 0, 'hub': (62, 108, 96),
}
INK = {
    'rim': 4.5, 'rim_dark': (34, 36, 42), 'rim_light': (92, 94, 102), 'rim_line': (150, 146, 136),
    'centre': (246, 242, 230), 'edge': (226, 218, 200), 'glow': (255, 253, 245),
    'tick': (46, 48, 56), 'tick_w': 1.6, 'hour': 4.5, 'quarter': 9.0, 'minute_dots': False,
    'ring': 30.0, 'hub': (168, 40, 36),
}
SUN = {
    'rim': 3.5, 'rim_dark': (196, 110, 40), 'rim_light': (250, 196, 110), 'rim_line': (214, 140, 60),
    'centre': (255, 244, 212), 'edge': (250, 206, 128), 'glow': (255, 252, 236),
    'tick': (176, 84, 30), 'tick_w': 2.2, 'hour': 5.5, 'quarter': 7.5, 'minute_dots': True,
    'ring': 0, 'hub': (176, 84, 30),
}


# ---- digital faces and their digit strips --------------------------------------------------

DIGITAL_W, DIGITAL_H = 130, 45
BOX_X, BOX_Y = 10, 10
BOX_W, BOX_H = 110, 25
STRIP_W, STRIP_H = 162, 25

# segments a b c d e f g, as in the usual seven-segment lettering
DIGIT_SEGMENTS = ['abcdef', 'bc', 'abdeg', 'abcdg', 'bcfg', 'acdfg', 'acdefg', 'abc', 'abcdefg', 'abcdfg']


def segment_shapes():
    """Hexagonal segments in a 15 x 25 cell, slanted slightly like a real display."""
    left, right, top, mid, bottom, w = 3.2, 11.8, 3.0, 12.5, 22.0, 2.2
    slant = 0.9  # top leans right

    def sx(x, y):
        return x + slant * (mid - y) / (mid - top) * 0.5

    def horizontal(y):
        h = w / 2
        return [(sx(left + h, y), y), (sx(left + 2 * h, y - h), y - h), (sx(right - 2 * h, y - h), y - h),
                (sx(right - h, y), y), (sx(right - 2 * h, y + h), y + h), (sx(left + 2 * h, y + h), y + h)]

    def vertical(x, y0, y1):
        h = w / 2
        return [(sx(x, y0 + h * 0.6), y0 + h * 0.6), (sx(x + h, y0 + 2 * h), y0 + 2 * h),
                (sx(x + h, y1 - 2 * h), y1 - 2 * h), (sx(x, y1 - h * 0.6), y1 - h * 0.6),
                (sx(x - h, y1 - 2 * h), y1 - 2 * h), (sx(x - h, y0 + 2 * h), y0 + 2 * h)]

    return {
        'a': horizontal(top), 'g': horizontal(mid), 'd': horizontal(bottom),
        'f': vertical(left, top, mid), 'b': vertical(right, top, mid),
        'e': vertical(left, mid, bottom), 'c': vertical(right, mid, bottom),
    }


SEGMENTS = segment_shapes()


def digit_strip(style):
    def shade(x, y):
        background = mix(style['box_top'], style['box_bottom'], y / STRIP_H)
        if x < 150:
            digit, cx = int(x // 15), x % 15
            for name, shape in SEGMENTS.items():
                if inside_polygon(shape, cx, y):
                    if name in DIGIT_SEGMENTS[digit]:
                        return style['lit']
                    return mix(background, style['lit'], style['ghost'])  # unlit segment, faintly
            return background
        if x < 158:
            cx = x - 150
            for dot_y in (8.5, 16.5):
                if math.hypot(cx - 4.6, y - dot_y) <= 1.5:
                    return style['lit']
            return background
        return background  # 158 ... 161: plain box background, also the left edge piece at 160
    picture = render(STRIP_W, STRIP_H, shade)
    return lambda x, y: picture[x, y]


def digital_face(style):
    def shade(x, y):
        t = y / DIGITAL_H
        colour = mix(style['body_top'], style['body_bottom'], t)
        for node in style.get('nodes', ()):
            if abs(x - node) < 0.9:
                colour = mix(colour, style['node'], 0.8)
            elif abs(x - node - 1.6) < 0.7:
                colour = mix(colour, style['body_top'], 0.6)
        if rounded_rect_inside(x, y, BOX_X - 3, BOX_Y - 3, BOX_X + BOX_W + 3, BOX_Y + BOX_H + 3, 4):
            colour = style['bezel']
        if BOX_X <= x < BOX_X + BOX_W and BOX_Y <= y < BOX_Y + BOX_H:
            colour = mix(style['box_top'], style['box_bottom'], (y - BOX_Y) / BOX_H)
        if y > DIGITAL_H - 6.5 and abs(x - DIGITAL_W / 2) < 30 and y < DIGITAL_H - 5:
            colour = mix(colour, style['accent'], 0.7)
        return colour

    picture = render(DIGITAL_W, DIGITAL_H, shade)

    def pixel(x, y):
        if not rounded_rect_inside(x + 0.5, y + 0.5, 0, 0, DIGITAL_W, DIGITAL_H, 9):
            return MAGENTA
        if not rounded_rect_inside(x + 0.5, y + 0.5, 1, 1, DIGITAL_W - 1, DIGITAL_H - 1, 8):
            return style['outline']
        if BOX_Y <= y < BOX_Y + BOX_H and x in (BOX_X, BOX_X + BOX_W - 1):
            return BLACK  # the digit box marker, covered by the edge pieces when the clock runs
        return picture[x, y]
    return pixel


NIGHT = {
    'body_top': (58, 66, 92), 'body_bottom': (26, 30, 46), 'outline': (16, 18, 30),
    'bezel': (14, 16, 26), 'box_top': (18, 26, 40), 'box_bottom': (10, 16, 28),
    'lit': (120, 226, 255), 'ghost': 0.08, 'accent': (120, 226, 255),
}
BAMBOO = {
    'body_top': (132, 176, 98), 'body_bottom': (78, 122, 62), 'outline': (46, 78, 40),
    'node': (60, 98, 48), 'nodes': (34, 96),
    'bezel': (58, 92, 50), 'box_top': (226, 236, 204), 'box_bottom': (204, 220, 180),
    'lit': (36, 78, 44), 'ghost': 0.05, 'accent': (226, 236, 204),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, style in (('clock_celadon', CELADON), ('clock_ink', INK), ('clock_sun', SUN)):
        write_bmp(os.path.join(OUT, name + '.bmp'), FACE, FACE, analogue_face(style))
    for name, style in (('digital_night', NIGHT), ('digital_bamboo', BAMBOO)):
        write_bmp(os.path.join(OUT, name + '.bmp'), DIGITAL_W, DIGITAL_H, digital_face(style))
        write_bmp(os.path.join(OUT, name + '.bmpb'), STRIP_W, STRIP_H, digit_strip(style))


if __name__ == '__main__':
    main()
