#!/usr/bin/env python3
"""Draws the program icon as PNG files for the hicolor theme.

The shapes are those of data/desktop/icons/zevrinpad3.svg, on its 64-unit
grid; every pixel is sampled 4 x 4 times so the edges are smooth. Needs only
Python's standard library: run it after changing the SVG and commit the
PNG files it writes.
"""
import pathlib
import struct
import sys
import zlib

# (x, y, width, height, RGBA) on the 64-unit grid, painted in order.
SHAPES = [
    (10, 4, 44, 56, (0x2A, 0x4B, 0x7C, 255)),   # page border
    (12, 6, 40, 52, (0xFF, 0xFF, 0xFF, 255)),   # page
    (12, 6, 40, 10, (0x34, 0x65, 0xA4, 255)),   # title band
    (17, 22, 22, 3, (0x4E, 0x9A, 0x06, 255)),   # code lines
    (21, 29, 26, 3, (0x55, 0x57, 0x53, 255)),
    (21, 36, 18, 3, (0xCE, 0x5C, 0x00, 255)),
    (17, 43, 28, 3, (0x55, 0x57, 0x53, 255)),
    (17, 50, 14, 3, (0x4E, 0x9A, 0x06, 255)),
]
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
SAMPLES = 4


def pixel(x, y):
    color = (0, 0, 0, 0)
    for sx, sy, w, h, rgba in SHAPES:
        if sx <= x < sx + w and sy <= y < sy + h:
            color = rgba
    return color


def render(size):
    rows = []
    step = 64.0 / size / SAMPLES
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    r, g, b, a = pixel((px * SAMPLES + i + 0.5) * step, (py * SAMPLES + j + 0.5) * step)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3]
            if alpha:
                row += bytes([acc[0] // alpha, acc[1] // alpha, acc[2] // alpha, alpha // (SAMPLES * SAMPLES)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(size), 9))
            + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data/desktop/icons")
    for size in SIZES:
        (out / f"zevrinpad3-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
