#!/usr/bin/env python3
"""Draws the application icon: the curve y = 10 - 24/x meeting the line y = x
at the fixed point 6, on a rounded blue square.

    make_icon.py                      rootfinder.png (64 px) beside this script
    make_icon.py --size 256 OUT.png   a PNG of any size
    make_icon.py --svg OUT.svg        the scalable picture
    make_icon.py --ico OUT.ico        a Windows icon of 16 to 256 px

The drawing is laid out on a 64-unit square and scaled to the size asked for;
strokes keep at least about one pixel of width, so small sizes stay legible."""
import argparse
import math
import struct
import zlib

DESIGN = 64.0
LO, HI = 1.8, 9.0  # the part of the plane the icon shows, on both axes
CORNER = 12.0
ROOT_RADIUS = 4.5
CURVE_HALF_WIDTH = 2.2
DIAGONAL_HALF_WIDTH = 1.3
BACKGROUND = (38, 84, 160)
DIAGONAL = (210, 222, 240)
CURVE = (255, 196, 60)
ROOT = (235, 64, 52)
CURVE_POINTS = 80


def to_design(v):
    return 8 + (v - LO) / (HI - LO) * 48


def curve_points():
    values = (LO + (HI - LO) * i / CURVE_POINTS for i in range(CURVE_POINTS + 1))
    return [(to_design(v), DESIGN - to_design(10 - 24 / v))
            for v in values if 10 - 24 / v >= LO - 0.5]


DIAGONAL_ENDS = [(to_design(LO), DESIGN - to_design(LO)), (to_design(HI), DESIGN - to_design(HI))]
ROOT_CENTRE = (to_design(6), DESIGN - to_design(6))


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def svg():
    points = " ".join("%.2f,%.2f" % p for p in curve_points())
    (x1, y1), (x2, y2) = DIAGONAL_ENDS
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <title>Root finder</title>
  <rect width="64" height="64" rx="{CORNER:g}" fill="{hex_colour(BACKGROUND)}"/>
  <line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{hex_colour(DIAGONAL)}" \
stroke-width="{2 * DIAGONAL_HALF_WIDTH:g}" stroke-linecap="round"/>
  <polyline points="{points}" fill="none" stroke="{hex_colour(CURVE)}" \
stroke-width="{2 * CURVE_HALF_WIDTH:g}" stroke-linejoin="round" stroke-linecap="round"/>
  <circle cx="{ROOT_CENTRE[0]:.2f}" cy="{ROOT_CENTRE[1]:.2f}" r="{ROOT_RADIUS:g}" \
fill="{hex_colour(ROOT)}"/>
</svg>
"""


class Polyline:
    """Distance from a point to a polyline, looking only at the segments whose
    box lies within reach (the icon's curve has a hundred of them)."""

    def __init__(self, points, reach):
        self.segments = []
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            box = (min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach)
            self.segments.append((ax, ay, bx - ax, by - ay, box))

    def distance(self, x, y):
        best = float("inf")
        for ax, ay, dx, dy, (left, top, right, bottom) in self.segments:
            if left <= x <= right and top <= y <= bottom:
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
                best = min(best, math.hypot(ax + t * dx - x, ay + t * dy - y))
        return best


def png(size):
    scale = size / DESIGN
    # In design units: at least half a pixel on each side of a line.
    least = 0.55 / scale
    curve_half = max(CURVE_HALF_WIDTH, least)
    diagonal_half = max(DIAGONAL_HALF_WIDTH, least)
    root_radius = max(ROOT_RADIUS, 1.2 / scale)
    curve = Polyline(curve_points(), curve_half)
    diagonal = Polyline(DIAGONAL_ENDS, diagonal_half)
    samples = 4 if size <= 64 else 2

    def colour(x, y):
        cx, cy = min(max(x, CORNER), DESIGN - CORNER), min(max(y, CORNER), DESIGN - CORNER)
        if (x - cx) ** 2 + (y - cy) ** 2 > CORNER * CORNER:
            return None
        if math.hypot(x - ROOT_CENTRE[0], y - ROOT_CENTRE[1]) < root_radius:
            return ROOT
        if curve.distance(x, y) < curve_half:
            return CURVE
        if diagonal.distance(x, y) < diagonal_half:
            return DIAGONAL
        return BACKGROUND

    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    c = colour((i + (si + 0.5) / samples) / scale, (j + (sj + 0.5) / samples) / scale)
                    if c is not None:
                        acc = [acc[0] + c[0], acc[1] + c[1], acc[2] + c[2], acc[3] + 255]
            n = samples * samples
            # Colours are averaged over the covered samples only, so that the
            # rounded corner's edge does not darken.
            covered = acc[3] // 255
            if covered:
                row += bytes(v // covered for v in acc[:3]) + bytes([acc[3] // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)


def ico():
    """A Windows icon file holding a PNG image of each size (as Windows reads
    them since Vista): a header, one directory entry per image, the images."""
    images = [png(size) for size in ICO_SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, image in zip(ICO_SIZES, images):
        # A width or height of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


def main():
    parser = argparse.ArgumentParser(description="Draws the application icon.")
    parser.add_argument("--size", type=int, default=64, help="width and height of the PNG in pixels")
    parser.add_argument("--svg", action="store_true", help="write the scalable SVG instead")
    parser.add_argument("--ico", action="store_true", help="write a Windows icon instead")
    parser.add_argument("output", nargs="?", help="the file to write")
    arguments = parser.parse_args()
    if arguments.size < 1:
        parser.error("--size must be at least 1")
    output = arguments.output or (__file__.rsplit("/", 1)[0] + "/rootfinder.png")
    if arguments.ico:
        with open(output, "wb") as out:
            out.write(ico())
    elif arguments.svg:
        with open(output, "w", encoding="utf-8") as out:
            out.write(svg())
    else:
        with open(output, "wb") as out:
            out.write(png(arguments.size))


if __name__ == "__main__":
    main()
