#!/usr/bin/env python3
"""Draws the program's icons and bitmaps into resources/.

Standard library only: shapes are predicates over continuous coordinates, rendered with
4 x 4 supersampling into RGBA pixels and written as ICO (32-bit with alpha plus an AND mask)
or BMP files. Icon glyphs are designed on a 16-unit grid and scaled to each image size, so
every size of an icon shows the same picture. The output depends on nothing but this file.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'resources'))

MAGENTA = (255, 0, 255)

# Palette: calm blues for the chrome, a few warm accents for meaning.
INK = (44, 62, 92)          # glyph outlines and dark strokes
NAVY = (40, 82, 150)        # navigation glyphs on the light blue bar
PAPER = (255, 255, 255)
RED = (206, 58, 52)
ORANGE = (232, 140, 30)
GOLD = (236, 184, 40)
GREEN = (54, 150, 96)
TEAL = (40, 140, 150)
PINK = (226, 96, 130)
BROWN = (150, 100, 58)
GREY = (120, 128, 142)
LIGHT = (236, 240, 246)


# ---- shapes: predicates over (x, y) in glyph units -----------------------------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (w / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---- canvas --------------------------------------------------------------------------------

class Canvas:
    def __init__(self, size, units=16.0):
        self.size = size
        self.scale = size / units
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(self, shape, colour, alpha=1.0):
        n = 4
        for py in range(self.size):
            for px in range(self.size):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        x = (px + (sx + 0.5) / n) / self.scale
                        y = (py + (sy + 0.5) / n) / self.scale
                        if shape(x, y):
                            hits += 1
                if hits:
                    self._over(px, py, colour, alpha * hits / (n * n))

    def _over(self, x, y, colour, a):
        r, g, b, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = [(c * a + d * da * (1 - a)) / oa for c, d in zip(colour, (r, g, b))]
        self.px[y][x] = tuple(int(round(v)) for v in mix) + (int(round(oa * 255)),)

    def stroked(self, shape, inner, fill, line=INK):
        """Fills `shape` with `line` and `inner` (the shape shrunk by one stroke) with `fill`."""
        self.fill(shape, line)
        self.fill(inner, fill)


# ---- glyphs (16-unit designs) --------------------------------------------------------------

def calendar_page(c):
    # Pixel-aligned at 16 x 16 so the tray icon stays crisp.
    c.fill(rounded(1, 2, 15, 15, 1.6), INK)
    c.fill(rounded(2, 3, 14, 14, 0.8), PAPER)
    c.fill(rect(2, 3, 14, 7), RED)
    for cx in (5, 11):
        c.fill(rounded(cx - 1, 1, cx + 1, 5, 0.8), INK)
        c.fill(rect(cx - 0.5, 1.5, cx + 0.5, 4.5), LIGHT)
    for row, y in enumerate((8.5, 10.5, 12.5)):
        for col, x in enumerate((3.5, 5.5, 7.5, 9.5, 11.5)):
            today = row == 1 and col == 3
            c.fill(rect(x - 0.5, y - 0.5, x + 0.5, y + 0.5), RED if today else GREY)


def menu_glyph(c):
    for y in (4, 7.5, 11):
        c.fill(rounded(2.5, y + 0.6, 13.5, y + 2.6, 0.9), INK, 0.45)
        c.fill(rounded(2, y, 13, y + 2, 0.9), PAPER)


def close_glyph(c):
    c.fill(rounded(1.5, 1.5, 14.5, 14.5, 3), (170, 50, 44))
    c.fill(rounded(2.2, 2.2, 13.8, 13.8, 2.5), RED)
    c.fill(segment(5, 5, 11, 11, 2), PAPER)
    c.fill(segment(11, 5, 5, 11, 2), PAPER)


def heart(cx, cy, s):
    return union(circle(cx - 2.6 * s, cy - 1.6 * s, 2.9 * s), circle(cx + 2.6 * s, cy - 1.6 * s, 2.9 * s),
                 polygon([(cx - 5.3 * s, cy - 0.6 * s), (cx + 5.3 * s, cy - 0.6 * s), (cx, cy + 5.6 * s)]))


def sponsor_glyph(c):
    c.fill(heart(8, 8.2, 1.12), PAPER)
    c.fill(heart(8, 8.2, 0.92), PINK)
    c.fill(circle(5.7, 6.2, 1.0), PAPER, 0.6)


def triangle_left(x, w=5):
    return polygon([(x, 8), (x + w, 3), (x + w, 13)])


def triangle_right(x, w=5):
    return polygon([(x + w, 8), (x, 3), (x, 13)])


def prev_year(c):
    c.fill(union(triangle_left(2), triangle_left(8)), NAVY)


def prev_month(c):
    c.fill(triangle_left(5), NAVY)


def next_month(c):
    c.fill(triangle_right(6), NAVY)


def next_year(c):
    c.fill(union(triangle_right(3), triangle_right(9)), NAVY)


def today_glyph(c):
    c.fill(ring(8, 8, 6, 1.6), NAVY)
    c.fill(circle(8, 8, 2.6), RED)


def expander(sign_vertical):
    def draw(c):
        c.fill(rect(2.5, 2.5, 13.5, 13.5), GREY)
        c.fill(rect(3.5, 3.5, 12.5, 12.5), PAPER)
        c.fill(rect(5, 7.3, 11, 8.7), NAVY)
        if sign_vertical:
            c.fill(rect(7.3, 5, 8.7, 11), NAVY)
    return draw


def briefcase(c):
    c.fill(minus(rounded(5.2, 2.2, 10.8, 6.5, 1.2), rect(6.7, 3.6, 9.3, 6.5)), INK)
    c.stroked(rounded(1.5, 5, 14.5, 14, 1.5), rounded(2.5, 6, 13.5, 13, 0.8), BROWN)
    c.fill(rect(2.5, 9, 13.5, 9.8), (120, 78, 42))
    c.fill(rect(7, 8.4, 9, 10.6), GOLD)


def clock_face(c):
    c.stroked(circle(8, 8, 6.8), circle(8, 8, 5.8), PAPER, TEAL)
    c.fill(segment(8, 8, 8, 4, 1.3), INK)
    c.fill(segment(8, 8, 11, 9.5, 1.3), INK)
    c.fill(circle(8, 8, 1.0), RED)


def sun(c):
    for i in range(8):
        a = i * math.pi / 4
        c.fill(segment(8 + 4.6 * math.cos(a), 8 + 4.6 * math.sin(a),
                       8 + 7 * math.cos(a), 8 + 7 * math.sin(a), 1.4), ORANGE)
    c.stroked(circle(8, 8, 4), circle(8, 8, 3), GOLD, ORANGE)


def crescent(c):
    # The disc less a disc towards the upper right, with a darker rim.
    c.fill(minus(circle(7.6, 8.4, 6.9), circle(11.4, 5.2, 5.6)), (190, 132, 20))
    c.fill(minus(circle(7.6, 8.4, 5.9), circle(11.4, 5.2, 6.6)), GOLD)


def week_page(c):
    # A month page with one week row marked: the N-th weekday of a month.
    c.fill(rounded(1, 2, 15, 15, 1.6), INK)
    c.fill(rounded(2, 3, 14, 14, 0.8), PAPER)
    c.fill(rect(2, 3, 14, 6.5), TEAL)
    c.fill(rect(2.5, 9, 13.5, 11.5), (196, 228, 232))
    for y in (7.75, 10.25, 12.75):
        for x in (3.5, 5.75, 8, 10.25, 12.5):
            c.fill(rect(x - 0.6, y - 0.6, x + 0.6, y + 0.6), TEAL if y == 10.25 else GREY)


def people(c):
    back = (96, 176, 130)
    c.fill(circle(10.8, 5.2, 2.3), back)
    c.fill(rounded(7, 8, 14.8, 15.5, 3), back)
    c.stroked(circle(6, 5.6, 2.8), circle(6, 5.6, 1.9), (250, 220, 190), GREEN)
    c.stroked(rounded(1, 9, 11, 16.5, 3.5), rounded(2, 10, 10, 16.5, 2.6), GREEN, (34, 120, 74))


def star_points(cx, cy, r1, r2):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(c):
    c.fill(polygon(star_points(8, 8.6, 7.6, 3.3)), (190, 132, 20))
    c.fill(polygon(star_points(8, 8.6, 6.0, 2.6)), GOLD)


def cake(c):
    c.fill(rect(7.4, 1.8, 8.6, 6), (90, 140, 220))
    c.fill(polygon([(8, 0.3), (9, 1.8), (8, 2.4), (7, 1.8)]), ORANGE)
    c.stroked(rounded(2, 6, 14, 14.5, 1.5), rounded(3, 7, 13, 13.5, 0.8), (255, 236, 240), PINK)
    c.fill(rect(3, 9.5, 13, 10.8), PINK)
    c.fill(rect(1, 13.5, 15, 15), GREY)


def other(c):
    c.stroked(circle(8, 8, 6.8), circle(8, 8, 5.8), LIGHT, GREY)
    for x in (5, 8, 11):
        c.fill(circle(x, 8, 1.2), GREY)


def floppy(c):
    c.stroked(polygon([(2, 2), (12, 2), (14, 4), (14, 14), (2, 14)]),
              polygon([(3, 3), (11.6, 3), (13, 4.4), (13, 13), (3, 13)]), (70, 120, 200), INK)
    c.fill(rect(5, 3, 11, 6.5), PAPER)
    c.fill(rect(9, 3.6, 10.3, 6), INK)
    c.fill(rect(4.5, 9, 11.5, 13), LIGHT)


def pencil(c):
    body = polygon([(11.5, 1.8), (14.2, 4.5), (5.5, 13.2), (2.8, 10.5)])
    c.fill(body, INK)
    c.fill(polygon([(11.5, 3.1), (12.9, 4.5), (5.5, 11.9), (4.1, 10.5)]), GOLD)
    c.fill(polygon([(2.8, 10.5), (5.5, 13.2), (1.5, 14.5)]), (240, 210, 170))
    c.fill(polygon([(1.9, 12.6), (3.4, 14.1), (1.5, 14.5)]), INK)
    c.fill(polygon([(11.5, 1.8), (14.2, 4.5), (12.9, 5.8), (10.2, 3.1)]), PINK)


def hide_glyph(c):
    c.fill(rounded(3, 10, 13, 12.5, 1), INK)


def roll_glyph(c):
    c.fill(segment(3.5, 7.5, 8, 3.5, 2), INK)
    c.fill(segment(8, 3.5, 12.5, 7.5, 2), INK)
    c.fill(segment(3.5, 12.5, 8, 8.5, 2), INK)
    c.fill(segment(8, 8.5, 12.5, 12.5, 2), INK)


def delete_glyph(c):
    c.fill(segment(4, 4, 12, 12, 2.4), RED)
    c.fill(segment(12, 4, 4, 12, 2.4), RED)


# The 16- and 18-pixel images again at 125, 150 and 200 %, which the windows pick for their
# display scale.
SMALL_SIZES = (16, 20, 24, 32)
ROW_SIZES = (16, 18, 24, 27, 32, 36)

# id -> (file name, glyph, sizes)
ICONS = [
    (128, 'app', calendar_page, (16, 20, 24, 32, 48)),
    (188, 'category_office', briefcase, ROW_SIZES),
    (189, 'category_date', clock_face, ROW_SIZES),
    (190, 'category_holiday', sun, ROW_SIZES),
    (191, 'category_meeting', people, ROW_SIZES),
    (192, 'category_anniversary', star, ROW_SIZES),
    (193, 'category_birthday', cake, ROW_SIZES),
    (194, 'category_other', other, ROW_SIZES),
    (280, 'festival_solar', sun, ROW_SIZES),
    (281, 'festival_lunar', crescent, ROW_SIZES),
    (282, 'festival_weekday', week_page, ROW_SIZES),
    (213, 'nav_prev_year', prev_year, SMALL_SIZES),
    (214, 'nav_next_month', next_month, SMALL_SIZES),
    (215, 'nav_next_year', next_year, SMALL_SIZES),
    (216, 'nav_prev_month', prev_month, SMALL_SIZES),
    (228, 'note_save', floppy, SMALL_SIZES),
    (229, 'note_edit', pencil, SMALL_SIZES),
    (232, 'note_hide', hide_glyph, SMALL_SIZES),
    (234, 'note_roll', roll_glyph, SMALL_SIZES),
    (235, 'note_delete', delete_glyph, SMALL_SIZES),
    (248, 'button_menu', menu_glyph, SMALL_SIZES),
    (252, 'button_close', close_glyph, SMALL_SIZES),
    (263, 'nav_today', today_glyph, SMALL_SIZES),
    (264, 'list_closed', expander(True), SMALL_SIZES),
    (265, 'list_open', expander(False), SMALL_SIZES),
    (267, 'button_sponsor', sponsor_glyph, SMALL_SIZES),
]


# ---- file writers --------------------------------------------------------------------------

def ico_bytes(images):
    """images: list of Canvas. 32-bit BGRA with an AND mask from the alpha channel."""
    header = struct.pack('<HHH', 0, 1, len(images))
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for cv in images:
        s = cv.size
        xor = b''.join(struct.pack('<BBBB', b, g, r, a)
                       for row in reversed(cv.px) for (r, g, b, a) in row)
        stride = ((s + 31) // 32) * 4
        mask = b''
        for row in reversed(cv.px):
            bits = bytearray(stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        info = struct.pack('<IiiHHIIiiII', 40, s, 2 * s, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + xor + mask
        entries += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return header + entries + blobs


def bmp_bytes(pixels, bits):
    """pixels: rows of (r, g, b), top row first. 24-bit, or 16-bit as 5-5-5."""
    h, w = len(pixels), len(pixels[0])
    body = b''
    for row in reversed(pixels):
        if bits == 24:
            line = b''.join(struct.pack('<BBB', b, g, r) for r, g, b in row)
        else:
            line = b''.join(struct.pack('<H', ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                            for r, g, b in row)
        body += line + b'\0' * ((-len(line)) % 4)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(body), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return head + info + body


def write(name, data):
    path = os.path.join(OUT, name)
    with open(path, 'wb') as f:
        f.write(data)


# ---- the window frame ----------------------------------------------------------------------
# One virtual window is painted and the eight pieces are cut out of it, so the pieces meet
# without seams. Inside the frame lies the white client area the window paints itself.

FRAME_W, FRAME_H = 538, 436
TITLE_H, SIDE_W, BOTTOM_H = 27, 6, 8
OUTLINE = (36, 66, 116)
INNER = (52, 92, 152)
TITLE_TOP, TITLE_BOTTOM = (112, 160, 222), (64, 114, 186)
SIDE = (74, 124, 192)
SIDE_LIGHT = (108, 154, 214)

# Rounded outer corner: 5 + 3 + 2 + 1 + 1 = 12 cut pixels in the outermost 5 x 5 square.
CORNER_CUT = [5, 3, 2, 1, 1]


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def frame_image():
    W, H = FRAME_W, FRAME_H
    img = [[None] * W for _ in range(H)]

    def interior(x, y):
        return SIDE_W <= x < W - SIDE_W and TITLE_H <= y < H - BOTTOM_H

    def cut(x, y):
        cx = min(x, W - 1 - x)
        cy = min(y, H - 1 - y)
        return cy < 5 and cx < CORNER_CUT[cy]

    for y in range(H):
        for x in range(W):
            if cut(x, y):
                img[y][x] = MAGENTA
            elif interior(x, y):
                img[y][x] = PAPER
            elif y < TITLE_H:
                img[y][x] = lerp(TITLE_TOP, TITLE_BOTTOM, y / (TITLE_H - 1))
            else:
                d = min(x, W - 1 - x, H - 1 - y)
                img[y][x] = SIDE_LIGHT if d == 1 else SIDE
    for y in range(H):
        for x in range(W):
            if img[y][x] in (MAGENTA,) or interior(x, y):
                continue
            around = [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
            if any(not (0 <= u < W and 0 <= v < H) or img[v][u] == MAGENTA for u, v in around):
                img[y][x] = OUTLINE
            elif any(interior(u, v) for u, v in around):
                img[y][x] = INNER
    return img


def crop(img, x, y, w, h):
    return [row[x:x + w] for row in img[y:y + h]]


def frame_pieces():
    img = frame_image()
    W, H = FRAME_W, FRAME_H
    return [
        (139, 'frame_topleft', crop(img, 0, 0, 35, TITLE_H)),
        (138, 'frame_top', crop(img, 40, 0, 1, TITLE_H)),
        (140, 'frame_topright', crop(img, W - 30, 0, 30, TITLE_H)),
        (136, 'frame_left', crop(img, 0, 40, SIDE_W, 2)),
        (137, 'frame_right', crop(img, W - SIDE_W, 40, SIDE_W, 2)),
        (133, 'frame_bottomleft', crop(img, 0, H - 8, 8, 8)),
        (132, 'frame_bottom', crop(img, 40, H - BOTTOM_H, 1, BOTTOM_H)),
        (134, 'frame_bottomright', crop(img, W - 8, H - 8, 8, 8)),
    ]


# ---- day cell marks (keyed by magenta, so no soft edges) -----------------------------------

def pixel_art(rows, colours):
    return [[colours[ch] for ch in row] for row in rows]


MARK_FESTIVALS = pixel_art([  # 7 x 7: a small red diamond with a light heart
    '...#...',
    '..###..',
    '.##o##.',
    '##ooo##',
    '.##o##.',
    '..###..',
    '...#...',
], {'.': MAGENTA, '#': RED, 'o': (255, 214, 200)})

MARK_REMINDER = pixel_art([  # 9 x 9: a bell
    '....#....',
    '...###...',
    '..#ooo#..',
    '..#ooo#..',
    '..#ooo#..',
    '.#ooooo#.',
    '#########',
    '.........',
    '...###...',
], {'.': MAGENTA, '#': (170, 96, 10), 'o': GOLD})


def main():
    os.makedirs(OUT, exist_ok=True)
    for rid, name, glyph, sizes in ICONS:
        images = []
        for s in sizes:
            cv = Canvas(s)
            glyph(cv)
            images.append(cv)
        write('%s.ico' % name, ico_bytes(images))
    for rid, name, pixels in frame_pieces():
        write('%s.bmp' % name, bmp_bytes(pixels, 16))
    write('mark_festivals.bmp', bmp_bytes(MARK_FESTIVALS, 24))
    write('mark_reminder.bmp', bmp_bytes(MARK_REMINDER, 24))


if __name__ == '__main__':
    main()
