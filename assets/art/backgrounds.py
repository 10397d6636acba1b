#!/usr/bin/env python3
"""Draws the month view's four background pictures: python3 backgrounds.py OUTDIR.

Standard library only and seeded, so the output depends on nothing but this file. Every
picture is 520 x 300, the size of the month grid it is stretched into. The grid's black and red
day numbers and its small lunar labels sit on top, so every picture stays pale and soft: light
gradients, pastel shapes, no strong edges and nothing darker than a mid tone.

Shapes are polygons (curves are flattened first) filled by a scanline rasteriser with four
sub-rows per pixel and exact coverage along each sub-row, which gives anti-aliased edges at a
fraction of the cost of testing sample points. The result is written as PPM and turned into a
baseline 4:2:0 JPEG without metadata by ImageMagick, which Windows' own decoder reads.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

W, H = 520, 300
SUB = 4


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---- canvas --------------------------------------------------------------------------------

class Picture:
    def __init__(self, background):
        """background(x, y) -> colour, evaluated at each pixel centre."""
        self.px = [background(x + 0.5, y + 0.5) for y in range(H) for x in range(W)]

    def shade(self, f):
        """Replaces every pixel by f(x, y, colour): glows and haze over the whole picture."""
        i = 0
        for y in range(H):
            for x in range(W):
                self.px[i] = f(x + 0.5, y + 0.5, self.px[i])
                i += 1

    def fill(self, pts, colour, alpha=1.0):
        """Even-odd fill of a closed polygon; colour is a tuple or a function of (x, y)."""
        ys = [p[1] for p in pts]
        xs = [p[0] for p in pts]
        y0, y1 = max(0, int(min(ys))), min(H, int(math.ceil(max(ys))))
        x0, x1 = max(0, int(min(xs))), min(W, int(math.ceil(max(xs))))
        if y0 >= y1 or x0 >= x1:
            return
        edges = [(ax, ay, (bx - ax) / (by - ay), min(ay, by), max(ay, by))
                 for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]) if ay != by]
        n = x1 - x0
        paint = colour if callable(colour) else (lambda x, y: colour)
        w = 1.0 / SUB
        for py in range(y0, y1):
            part = [0.0] * (n + 1)   # coverage at the ends of spans
            full = [0.0] * (n + 2)   # difference array of whole pixels inside spans
            for s in range(SUB):
                y = py + (s + 0.5) / SUB
                cross = sorted(ax + (y - ay) * k for ax, ay, k, lo, hi in edges if lo <= y < hi)
                for a, b in zip(cross[0::2], cross[1::2]):
                    a, b = max(a, x0) - x0, min(b, x1) - x0
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    if ia == ib:
                        part[ia] += (b - a) * w
                        continue
                    part[ia] += (ia + 1 - a) * w
                    full[ia + 1] += w
                    full[ib] -= w
                    if ib < n:
                        part[ib] += (b - ib) * w
            run = 0.0
            base = py * W + x0
            for i in range(n):
                run += full[i]
                c = min(1.0, part[i] + run) * alpha
                if c > 0.001:
                    old = self.px[base + i]
                    self.px[base + i] = mix(old, paint(x0 + i + 0.5, py + 0.5), c)

    def write_ppm(self, path, seed):
        # A faint grain keeps the gradients from banding once the JPEG quantises them.
        rnd = random.Random(seed)
        data = bytearray()
        for c in self.px:
            g = rnd.uniform(-1.5, 1.5)
            data += bytes(int(max(0, min(255, round(v + g)))) for v in c)
        with open(path, 'wb') as f:
            f.write(b'P6\n%d %d\n255\n' % (W, H) + bytes(data))


# ---- geometry ------------------------------------------------------------------------------

def ellipse(cx, cy, rx, ry, rot=0.0, n=48):
    c, s = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r, 0.0, max(16, int(r * 2)))


def spline(points, closed=True, steps=10):
    """Catmull-Rom through the points, so outlines can be drawn from a few control points."""
    n = len(points)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    if not closed:
        out.append(points[-1])
    return out


def bezier(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])


def ribbon(p0, p1, p2, width, n=24):
    """A band along a quadratic curve; width(t) gives its full width, so leaves and trunks taper."""
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        x, y = bezier(p0, p1, p2, t)
        ax, ay = bezier(p0, p1, p2, min(1.0, t + 0.01))
        bx, by = bezier(p0, p1, p2, max(0.0, t - 0.01))
        dx, dy = ax - bx, ay - by
        d = math.hypot(dx, dy) or 1.0
        h = width(t) / 2
        left.append((x - dy / d * h, y + dx / d * h))
        right.append((x + dy / d * h, y - dx / d * h))
    return left + right[::-1]


def segment(ax, ay, bx, by, w):
    return ribbon((ax, ay), ((ax + bx) / 2, (ay + by) / 2), (bx, by), lambda t: w, 2)


def blossom(cx, cy, r, rot, petals=5):
    """A five-petal flower as a list of petal ellipses."""
    return [ellipse(cx + r * 0.55 * math.cos(rot + 2 * math.pi * i / petals),
                    cy + r * 0.55 * math.sin(rot + 2 * math.pi * i / petals),
                    r * 0.5, r * 0.34, rot + 2 * math.pi * i / petals, 20) for i in range(petals)]


class Noise:
    """Smooth value noise on a lattice of the given cell size, in 0 ... 1."""

    def __init__(self, seed, cell):
        rnd = random.Random(seed)
        self.cell = cell
        self.gw, self.gh = int(W / cell) + 2, int(H / cell) + 2
        self.g = [rnd.random() for _ in range(self.gw * self.gh)]

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        ix, iy = min(ix, self.gw - 2), min(iy, self.gh - 2)
        g, r = self.g, self.gw
        a = g[iy * r + ix] + (g[iy * r + ix + 1] - g[iy * r + ix]) * tx
        b = g[(iy + 1) * r + ix] + (g[(iy + 1) * r + ix + 1] - g[(iy + 1) * r + ix]) * tx
        return a + (b - a) * ty


def fbm(seed, cells):
    octaves = [Noise(seed + i, c) for i, c in enumerate(cells)]
    total = sum(0.5 ** i for i in range(len(cells)))
    return lambda x, y: sum(o(x, y) * 0.5 ** i for i, o in enumerate(octaves)) / total


def glow(cx, cy, r, colour, strength):
    def f(x, y, c):
        d2 = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r)
        return mix(c, colour, strength * math.exp(-d2)) if d2 < 9 else c
    return f


def vertical(top, bottom, y0=0.0, y1=H, power=1.0):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / (y1 - y0))) ** power)


def puffy_cloud(pic, cx, cy, size, lit=(255, 255, 255), shadow=(222, 232, 246)):
    """A cartoon cumulus: overlapping circles over a flat base, one shading for all of them
    so the overlaps do not show, and a faint halo so the edge melts into the sky."""
    parts = [(-0.9, 0.15, 0.45), (-0.45, -0.2, 0.6), (0.15, -0.35, 0.72), (0.7, -0.05, 0.55),
             (1.05, 0.2, 0.38)]
    shade = lambda x, y: mix(lit, shadow, smoothstep(cy - size * 0.6, cy + size * 0.4, y))
    for grow, alpha in ((1.2, 0.12), (1.08, 0.2)):
        for dx, dy, r in parts:
            pic.fill(circle(cx + dx * size, cy + dy * size, r * size * grow), lit, alpha)
    for dx, dy, r in parts:
        pic.fill(circle(cx + dx * size, cy + dy * size, r * size), shade)
    base = size * 0.4
    pic.fill(spline([(cx - 1.2 * size, cy + base), (cx - 0.9 * size, cy), (cx + 1.2 * size, cy),
                     (cx + 1.35 * size, cy + base)], True, 8), shade)


# ---- 蔚蓝的天空: a clear blue sky with clouds ------------------------------------------------

def bluesky():
    pic = Picture(vertical((150, 198, 242), (228, 240, 252), power=0.8))
    pic.shade(glow(60, 20, 160, (255, 252, 238), 0.55))
    wisps = fbm(11, (90, 45, 22, 11))
    def streaks(x, y, c):
        # High thin cloud, stretched sideways, thinning toward the top.
        n = wisps(x * 0.5, y * 1.3)
        d = smoothstep(0.5, 0.85, n) * (0.3 + 0.6 * y / H)
        return mix(c, (250, 252, 255), d * 0.85)
    pic.shade(streaks)
    puffy_cloud(pic, 380, 80, 48)
    puffy_cloud(pic, 130, 180, 40)
    puffy_cloud(pic, 455, 225, 30)
    puffy_cloud(pic, 250, 120, 18)
    # A low bank of cloud along the bottom, so the last grid row sits on the lightest part.
    rnd = random.Random(13)
    puffs = [(x, 282 + rnd.uniform(-6, 6), rnd.uniform(24, 40)) for x in range(-20, W + 40, 34)]
    bank = lambda x, y: mix((255, 255, 255), (230, 238, 250), smoothstep(240, H, y))
    for cx, cy, r in puffs:
        pic.fill(circle(cx, cy, r * 1.15), (255, 255, 255), 0.2)
    for cx, cy, r in puffs:
        pic.fill(circle(cx, cy, r), bank)
    return pic


# ---- 粉红的树木: trees in pink blossom -----------------------------------------------------

def tree(pic, rnd, x, ground, height, scale, bark, pinks, fade):
    """A trunk forking into branches, with clusters of blossom round the branch ends."""
    bark = mix(bark, (250, 240, 242), fade)
    pinks = [mix(p, (252, 240, 244), fade) for p in pinks]
    top = (x + 6 * scale, ground - height * 0.45)
    pic.fill(ribbon((x, ground + 4), (x - 8 * scale, ground - height * 0.25), top,
                    lambda t: (16 - 8 * t) * scale), bark)
    ends = []
    for a, l in ((-2.3, 0.55), (-1.9, 0.62), (-1.45, 0.6), (-1.1, 0.6), (-0.75, 0.52)):
        a += rnd.uniform(-0.1, 0.1)
        end = (top[0] + math.cos(a) * height * l, top[1] + math.sin(a) * height * l * 0.9)
        mid = ((top[0] + end[0]) / 2 + rnd.uniform(-8, 8) * scale, (top[1] + end[1]) / 2 + 6 * scale)
        pic.fill(ribbon(top, mid, end, lambda t: (7 - 5 * t) * scale), bark)
        ends.append(end)
    # Blossom: one mass of clumps shaded as a whole (so the overlaps do not show), lighter
    # clumps on its upper side, then single flowers.
    clumps = []
    for _ in range(44):
        # Along the outer part of a branch, so the branches vanish into the blossom.
        ex, ey = rnd.choice(ends)
        t = rnd.uniform(0.4, 1.1)
        clumps.append((top[0] + (ex - top[0]) * t + rnd.gauss(0, height * 0.05),
                       top[1] + (ey - top[1]) * t + rnd.gauss(0, height * 0.04) - height * 0.02,
                       rnd.uniform(14, 25) * scale))
    ys = [c[1] for c in clumps]
    mass = vertical(pinks[2], pinks[0], min(ys) - 20 * scale, max(ys) + 20 * scale)
    for cx, cy, r in clumps:
        pic.fill(circle(cx, cy, r * 1.1), pinks[2], 0.35)
    for cx, cy, r in clumps:
        pic.fill(circle(cx, cy, r), mass)
    for cx, cy, r in clumps[::2]:
        pic.fill(circle(cx - r * 0.2, cy - r * 0.3, r * 0.6), pinks[3], 0.5)
    for _ in range(int(70 * scale)):
        cx, cy, r = rnd.choice(clumps)
        a, d = rnd.uniform(0, 6.3), rnd.uniform(0, r)
        for petal in blossom(cx + math.cos(a) * d, cy + math.sin(a) * d, rnd.uniform(4, 6) * scale, rnd.uniform(0, 6.3)):
            pic.fill(petal, (255, 238, 244), 0.85)


def pinktree():
    pic = Picture(vertical((252, 234, 240), (255, 248, 242), power=1.2))
    pic.shade(glow(260, 60, 200, (255, 252, 246), 0.6))
    rnd = random.Random(23)
    # Two rolling hills of spring grass.
    far = [(-10, H + 10), (-10, 236)] + [(x, 232 - 10 * math.sin(x / 70.0 + 1)) for x in range(0, W + 40, 40)] + [(W + 10, H + 10)]
    pic.fill(spline(far, True, 6), (226, 240, 214))
    near = [(-10, H + 10), (-10, 262)] + [(x, 262 - 8 * math.sin(x / 95.0 + 2.5)) for x in range(0, W + 40, 40)] + [(W + 10, H + 10)]
    pic.fill(spline(near, True, 6), vertical((214, 234, 200), (228, 242, 214), 250, H))
    pinks = [(238, 172, 196), (244, 190, 208), (250, 212, 224), (253, 226, 234)]
    tree(pic, rnd, 270, 236, 150, 0.7, (176, 136, 136), pinks, 0.45)
    tree(pic, rnd, 95, 262, 250, 1.0, (180, 142, 138), pinks, 0.0)
    tree(pic, rnd, 435, 264, 230, 0.95, (180, 142, 138), pinks, 0.05)
    # Petals drifting down and lying in the grass.
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(20, H)
        pic.fill(ellipse(x, y, rnd.uniform(2.2, 3.6), rnd.uniform(1.2, 2.0), rnd.uniform(0, 3.2), 16),
                 rnd.choice(pinks[:3]), 0.85)
    return pic


# ---- 卡通岛屿: a cartoon island --------------------------------------------------------------

HORIZON = 172


def palm(pic, rnd, base, top, lean):
    trunk = (214, 178, 134)
    ctrl = ((base[0] + top[0]) / 2 + lean, (base[1] + top[1]) / 2)
    pic.fill(ribbon(base, ctrl, top, lambda t: 12 - 6 * t, 30), trunk)
    # Rings on the trunk, a shade darker, as in a picture book.
    for i in range(1, 10):
        t = i / 10
        x, y = bezier(base, ctrl, top, t)
        w = (12 - 6 * t) / 2
        pic.fill(ellipse(x, y, w, 1.0, -0.15, 12), (196, 156, 116), 0.8)
    greens = [(146, 206, 140), (166, 218, 154), (134, 196, 130)]
    for i, a in enumerate((-2.9, -2.3, -1.7, -1.15, -0.55, 0.05, 0.55)):
        length = rnd.uniform(62, 78)
        end = (top[0] + math.cos(a) * length, top[1] + math.sin(a) * length * 0.7 + 26)
        mid = (top[0] + math.cos(a) * length * 0.55, top[1] + math.sin(a) * length * 0.5 - 12)
        pic.fill(ribbon(top, mid, end, lambda t: 22 * math.sin(math.pi * t) ** 0.8, 28), greens[i % 3])
        pic.fill(ribbon(top, mid, end, lambda t: 1.6 * (1 - t), 20), (186, 226, 170))
    for dx, dy in ((-6, 6), (4, 8), (-1, 12)):
        pic.fill(circle(top[0] + dx, top[1] + dy, 5), (190, 150, 112))


def island():
    pic = Picture(lambda x, y: mix((170, 220, 246), (232, 246, 250), (y / HORIZON) ** 1.3) if y < HORIZON
                  else mix((176, 226, 232), (140, 212, 224), ((y - HORIZON) / (H - HORIZON)) ** 0.8))
    pic.shade(glow(440, 55, 90, (255, 250, 228), 0.7))
    pic.fill(circle(440, 55, 26), (255, 240, 186))
    puffy_cloud(pic, 120, 60, 28)
    puffy_cloud(pic, 300, 40, 18)
    rnd = random.Random(37)
    # A far island on the horizon, in haze.
    pic.fill(spline([(20, HORIZON + 1), (45, HORIZON - 12), (80, HORIZON - 18), (110, HORIZON - 6),
                     (130, HORIZON + 1)], True, 8), (186, 218, 210))
    # Sparkles and wave lines on the water, closer and longer toward the bottom.
    for _ in range(90):
        y = rnd.uniform(HORIZON + 4, H)
        d = (y - HORIZON) / (H - HORIZON)
        x = rnd.uniform(0, W)
        l = 6 + 20 * d
        pic.fill(ribbon((x - l, y), (x, y - 1.5 - 2 * d), (x + l, y), lambda t: (0.8 + 1.4 * d) * math.sin(math.pi * t)),
                 (246, 252, 252), 0.75)
    # The island: a ring of surf, then sand with a lighter top, then a little grass.
    pic.fill(ellipse(300, 226, 150, 34), (240, 250, 250), 0.9)
    pic.fill(spline([(160, 230), (200, 205), (280, 194), (370, 198), (430, 214), (442, 230), (300, 244)], True, 10),
             vertical((250, 234, 190), (238, 214, 164), 194, 244))
    pic.fill(spline([(250, 204), (290, 196), (340, 198), (360, 205), (300, 210)], True, 8), (186, 222, 150), 0.9)
    palm(pic, rnd, (322, 208), (350, 92), -26)
    palm(pic, rnd, (262, 210), (236, 128), 18)
    # A sailing boat and two gulls.
    pic.fill([(60, 236), (118, 236), (108, 246), (70, 246)], (214, 170, 150))
    pic.fill([(88, 232), (88, 178), (116, 230)], (255, 252, 246))
    pic.fill([(85, 232), (85, 190), (64, 230)], (250, 236, 226))
    pic.fill(segment(86.5, 178, 86.5, 236, 1.6), (196, 160, 140))
    for gx, gy, s in ((190, 86, 1.0), (222, 104, 0.75)):
        pic.fill(ribbon((gx - 12 * s, gy - 2 * s), (gx - 6 * s, gy - 8 * s), (gx, gy), lambda t: 2.0 * s), (132, 146, 160))
        pic.fill(ribbon((gx, gy), (gx + 6 * s, gy - 8 * s), (gx + 12 * s, gy - 2 * s), lambda t: 2.0 * s), (132, 146, 160))
    return pic


# ---- 美女背景: a lady in profile among flowers -----------------------------------------------

def lady(pic, ox, oy, u):
    """A silhouette facing left: head, neck and shoulders in a high-necked dress, long hair
    falling down the back. Coordinates are in head heights: y 0 at the crown, 1 at the chin,
    x 0 at the front of the face."""
    p = lambda pts: [(ox + x * u, oy + y * u) for x, y in pts]
    skin = vertical((232, 196, 212), (214, 178, 202), oy, oy + 2.3 * u)
    body = [(0.14, 0.2), (0.05, 0.33), (0.03, 0.45), (0.06, 0.51), (0.04, 0.56), (-0.04, 0.64),
            (-0.05, 0.67), (0.02, 0.69), (0.04, 0.73), (0.02, 0.76), (0.06, 0.79), (0.03, 0.82),
            (0.08, 0.86), (0.07, 0.93), (0.15, 0.99), (0.27, 1.0), (0.33, 1.1), (0.32, 1.3),
            (0.22, 1.55), (0.12, 1.9), (0.1, 2.4), (1.5, 2.4), (1.25, 1.6), (0.8, 1.28),
            (0.75, 1.1), (0.85, 0.6), (0.6, 0.05), (0.35, 0.02)]
    pic.fill(spline(p(body), True, 8), skin)
    # A high collar and the line of the dress, a shade deeper.
    dress = [(0.33, 1.22), (0.27, 1.45), (0.18, 1.7), (0.12, 1.9), (0.1, 2.4), (1.5, 2.4), (1.25, 1.6),
             (0.85, 1.3), (0.72, 1.2)]
    pic.fill(spline(p(dress), True, 8), vertical((214, 174, 204), (200, 164, 198), oy + 1.2 * u, oy + 2.3 * u))
    # The hair covers the crown and the back of the head and falls down the back; its inner
    # edge runs from the brow over the temple to behind the ear, so the face stays clear.
    hair = [(0.14, 0.22), (0.1, 0.12), (0.22, -0.02), (0.45, -0.1), (0.75, -0.06), (1.0, 0.12),
            (1.18, 0.42), (1.28, 0.8), (1.38, 1.15), (1.52, 1.55), (1.64, 2.0), (1.58, 2.3),
            (1.38, 2.12), (1.2, 1.75), (1.02, 1.45), (0.86, 1.25), (0.74, 1.05), (0.66, 0.78),
            (0.58, 0.5), (0.42, 0.32), (0.28, 0.25)]
    pic.fill(spline(p(hair), True, 8), vertical((206, 170, 202), (198, 162, 198), oy, oy + 2.2 * u))
    for i in range(4):
        # Soft strands of light along the fall of the hair.
        s = 0.09 * i
        pic.fill(ribbon((ox + (0.45 + s) * u, oy - 0.03 * u), (ox + (1.05 + s) * u, oy + (0.45 + s * 0.5) * u),
                        (ox + (1.2 + s) * u, oy + (1.7 + s * 0.8) * u), lambda t: 0.014 * u * math.sin(math.pi * t)),
                 (226, 198, 222), 0.6)
    # A flower tucked behind the ear.
    for petal in blossom(ox + 0.68 * u, oy + 0.28 * u, 0.2 * u, 0.4):
        pic.fill(petal, (250, 214, 226))
    pic.fill(circle(ox + 0.68 * u, oy + 0.28 * u, 0.04 * u), (252, 236, 190))
    # A closed eye: a single soft lash line.
    pic.fill(ribbon((ox + 0.1 * u, oy + 0.5 * u), (ox + 0.14 * u, oy + 0.53 * u), (ox + 0.19 * u, oy + 0.51 * u),
                    lambda t: 0.012 * u), (176, 136, 168), 0.8)


def mireth():
    pic = Picture(lambda x, y: mix(mix((255, 242, 236), (244, 232, 248), x / W), (250, 238, 246), y / H * 0.5))
    pic.shade(glow(300, 110, 150, (255, 252, 250), 0.7))
    rnd = random.Random(41)
    haze = fbm(5, (60, 30, 15))
    pic.shade(lambda x, y, c: mix(c, (255, 236, 244), 0.4 * smoothstep(0.45, 0.75, haze(x, y))))
    # Flowers and leaves along the lower left, and a few more scattered behind the figure.
    leaf = (190, 222, 190)
    colours = [(248, 196, 212), (240, 206, 236), (252, 216, 196), (246, 184, 204), (226, 208, 244)]
    spots = [(30, 270, 26), (85, 285, 20), (70, 240, 16), (140, 278, 22), (20, 215, 14), (190, 292, 16),
             (120, 250, 12), (235, 282, 12), (45, 180, 10), (175, 258, 10), (480, 40, 12), (450, 22, 8),
             (505, 80, 9)]
    for x, y, r in spots:
        for k in range(2):
            a = rnd.uniform(0, 6.3)
            pic.fill(ellipse(x + math.cos(a) * r * 1.2, y + math.sin(a) * r * 1.2, r * 0.9, r * 0.35, a, 24), leaf, 0.8)
    for x, y, r in spots:
        rot = rnd.uniform(0, 6.3)
        colour = rnd.choice(colours)
        for petal in blossom(x, y, r * 1.4, rot):
            pic.fill(petal, colour, 0.9)
        pic.fill(circle(x, y, r * 0.22), (252, 234, 180))
    lady(pic, 318, 34, 122)
    for _ in range(36):
        x, y = rnd.uniform(0, W * 0.6), rnd.uniform(0, H)
        pic.fill(ellipse(x, y, rnd.uniform(2.2, 3.4), rnd.uniform(1.2, 1.8), rnd.uniform(0, 3.2), 16),
                 rnd.choice(colours), 0.8)
    return pic


PICTURES = [('mireth.jpg', mireth), ('bluesky.jpg', bluesky), ('pinktree.jpg', pinktree), ('island.jpg', island)]


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: backgrounds.py OUTDIR')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for seed, (name, draw) in enumerate(PICTURES):
            ppm = os.path.join(tmp, name + '.ppm')
            draw().write_ppm(ppm, seed)
            # Baseline, 4:2:0, three 8-bit channels, no profile or other metadata.
            subprocess.run(['convert', ppm, '-strip', '-interlace', 'none', '-colorspace', 'sRGB',
                            '-type', 'TrueColor', '-quality', '88', '-sampling-factor', '4:2:0',
                            os.path.join(out, name)], check=True)


if __name__ == '__main__':
    main()
