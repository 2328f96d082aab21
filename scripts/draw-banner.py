#!/usr/bin/env python3
"""Draws the main window's banner picture, resources/banner.png: 100 x 75 pixels,
24-bit RGB. Needs only the Python standard library.

A film strip with a play symbol crosses a sky-blue field above a row of sound
bars, in the colours of the application icon.

Usage: scripts/draw-banner.py [output.png]
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 100, 75
SAMPLES = 4  # per pixel and direction, for smooth edges

SKY_TOP = (214, 233, 255)
SKY_BOTTOM = (120, 176, 245)
STRIP = (30, 52, 96)
FRAME = (88, 150, 236)
HOLE = (236, 244, 255)
PLAY = (255, 255, 255)
BAR_LIGHT = (255, 201, 77)
BAR_DARK = (255, 138, 31)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


# The strip runs across the picture, tilted a little.
STRIP_ANGLE = math.radians(-8)
STRIP_CENTRE = (50, 34)
STRIP_HALF_HEIGHT = 15


def strip_coordinates(x, y):
    """The point in the strip's own frame: u along it, v across it."""
    dx, dy = x - STRIP_CENTRE[0], y - STRIP_CENTRE[1]
    c, s = math.cos(STRIP_ANGLE), math.sin(STRIP_ANGLE)
    return dx * c + dy * s, -dx * s + dy * c


BAR_HEIGHTS = [5, 9, 14, 8, 12, 17, 11, 6, 13, 18, 10, 7, 15, 9, 5, 12, 16, 8, 11, 6]


def colour_at(x, y):
    colour = mix(SKY_TOP, SKY_BOTTOM, y / HEIGHT)

    # Sound bars along the bottom edge.
    bar_width = WIDTH / len(BAR_HEIGHTS)
    index = min(int(x / bar_width), len(BAR_HEIGHTS) - 1)
    inside_bar = bar_width * 0.2 <= x - index * bar_width <= bar_width * 0.8
    if inside_bar and y >= HEIGHT - 2 - BAR_HEIGHTS[index]:
        colour = mix(BAR_LIGHT, BAR_DARK, (y - (HEIGHT - 20)) / 20)

    u, v = strip_coordinates(x, y)
    if abs(v) <= STRIP_HALF_HEIGHT:
        colour = STRIP
        # Perforations along both edges.
        hole_u = (u + 200) % 7
        if abs(v) >= STRIP_HALF_HEIGHT - 4.5 and abs(v) <= STRIP_HALF_HEIGHT - 1.5 and 2 <= hole_u <= 5:
            colour = HOLE
        # Picture frames between the perforations.
        frame_u = (u + 200) % 24
        if abs(v) <= STRIP_HALF_HEIGHT - 6.5 and 2 <= frame_u <= 22:
            colour = mix(FRAME, SKY_TOP, 0.35 - 0.35 * abs(v) / STRIP_HALF_HEIGHT)

    # The play symbol in a round badge over the strip.
    if in_rounded_rect(x, y, 36, 20, 64, 48, 14):
        colour = BAR_DARK
        if in_triangle(x, y, (45, 27), (45, 41), (57, 34)):
            colour = PLAY
    return colour


def render():
    rows = []
    for py in range(HEIGHT):
        row = bytearray([0])  # PNG filter type: none
        for px in range(WIDTH):
            total = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    total = [t + ci for t, ci in zip(total, c)]
            row.extend(round(t / SAMPLES ** 2) for t in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)  # 8 bits, RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    output = sys.argv[1] if len(sys.argv) > 1 else "resources/banner.png"
    with open(output, "wb") as file:
        file.write(png(render()))
