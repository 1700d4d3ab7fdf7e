#!/usr/bin/env python3
"""Draws the Trackmason application icon: stacked track lanes, each with a waveform.

Writes icon/trackmason-<size>.png for every size of icon 128. Standard library only:
shapes are sampled on a 4x grid per pixel for smooth edges.
Run from res/: python3 icon/make_icon.py
"""
import math
import struct
import zlib

SIZES = (16, 32, 48, 256)
SUPERSAMPLE = 4

BACKGROUND = (28, 40, 64)
LANE = (40, 58, 90)
WAVES = ((92, 220, 92), (250, 196, 64), (96, 180, 250))


def inside_rounded_square(x, y, radius):
    """x, y in 0..1; a square with rounded corners filling the whole tile."""
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def wave_height(x, lane):
    """Half the height of a lane's waveform at x, 0..1, different for each lane."""
    envelope = math.sin(math.pi * x) ** 0.8
    phase = 1.7 * lane
    return 0.5 * envelope * (0.55 + 0.45 * math.sin(11 * x + phase) * math.cos(5 * x - phase))


def colour_at(x, y, size):
    if not inside_rounded_square(x, y, 0.18):
        return None
    margin = 0.12
    if not (margin <= x <= 1 - margin):
        return BACKGROUND
    lane_height = (1 - 2 * margin) / len(WAVES)
    lane = int((y - margin) / lane_height)
    if lane < 0 or lane >= len(WAVES):
        return BACKGROUND
    top = margin + lane * lane_height
    centre = top + lane_height / 2
    inner = lane_height * 0.84
    if abs(y - centre) > inner / 2:
        return BACKGROUND
    u = (x - margin) / (1 - 2 * margin)
    # Small sizes get solid bars so the motif stays readable.
    bars = 6 if size <= 16 else 12 if size <= 48 else 28
    bar = int(u * bars)
    in_bar = (u * bars - bar) < 0.62
    amplitude = wave_height((bar + 0.5) / bars, lane) * inner
    if in_bar and abs(y - centre) <= max(amplitude, inner * 0.06):
        return WAVES[lane]
    return LANE


def render(size):
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            covered = acc[3]
            if covered:
                row += bytes((acc[0] // covered, acc[1] // covered, acc[2] // covered, 255 * covered // (n * n)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    for size in SIZES:
        with open("icon/trackmason-%d.png" % size, "wb") as out:
            out.write(png(size, render(size)))


if __name__ == "__main__":
    main()
