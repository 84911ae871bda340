#!/usr/bin/env python3
"""Draws rootfinder.png, the application icon: the curve y = 10 - 24/x meeting
the line y = x at the fixed point 6, on a rounded blue square."""
import math
import struct
import zlib

SIZE, SAMPLES = 64, 4
LO, HI = 1.8, 9.0  # the part of the plane the icon shows, on both axes


def to_pixel(v):
    return 8 + (v - LO) / (HI - LO) * 48


def distance_to_polyline(points, x, y):
    best = float("inf")
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(ax + t * dx - x, ay + t * dy - y))
    return best


curve = [(to_pixel(v), SIZE - to_pixel(10 - 24 / v))
         for v in (LO + (HI - LO) * i / 80 for i in range(81)) if 10 - 24 / v >= LO - 0.5]
diagonal = [(to_pixel(LO), SIZE - to_pixel(LO)), (to_pixel(HI), SIZE - to_pixel(HI))]
root = (to_pixel(6), SIZE - to_pixel(6))


def colour(x, y):
    r = 12
    cx, cy = min(max(x, r), SIZE - r), min(max(y, r), SIZE - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    if math.hypot(x - root[0], y - root[1]) < 4.5:
        return (235, 64, 52, 255)
    if distance_to_polyline(curve, x, y) < 2.2:
        return (255, 196, 60, 255)
    if distance_to_polyline(diagonal, x, y) < 1.3:
        return (210, 222, 240, 255)
    return (38, 84, 160, 255)


rows = []
for j in range(SIZE):
    row = bytearray([0])
    for i in range(SIZE):
        acc = [0, 0, 0, 0]
        for sj in range(SAMPLES):
            for si in range(SAMPLES):
                c = colour(i + (si + 0.5) / SAMPLES, j + (sj + 0.5) / SAMPLES)
                acc = [a + b for a, b in zip(acc, c)]
        row += bytes(v // (SAMPLES * SAMPLES) for v in acc)
    rows.append(bytes(row))


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
with open(__file__.rsplit("/", 1)[0] + "/rootfinder.png", "wb") as out:
    out.write(png)
