#!/usr/bin/env python3
"""Draws the program's icon: the dialer seen from the front (antenna, display with signal
bars, keypad), 128 x 128 pixels in 256 colours, written as an indexed PNG, and for Windows as an
icon file with the drawing at 16, 32, 48 and 128 pixels in full colour.

Run it again after changing the drawing:
    python3 resources/make_icon.py resources/dorvanex.png resources/dorvanex.ico
"""
import struct
import sys
import zlib

SIZE = 128
SUPERSAMPLE = 4

BODY = (43, 58, 74)
BODY_EDGE = (120, 140, 160)
ANTENNA = (70, 80, 92)
SCREEN = (159, 209, 139)
SCREEN_INK = (30, 70, 32)
KEY = (217, 221, 227)
KEY_SHADOW = (20, 28, 36)
LED = (0, 230, 0)


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shapes():
    """Back to front: (inside test in icon pixels, colour)."""
    yield rounded_rect(85, 4, 95, 40, 4), ANTENNA
    yield rounded_rect(14, 28, 114, 124, 14), BODY_EDGE
    yield rounded_rect(17, 31, 111, 121, 12), BODY
    yield rounded_rect(26, 40, 102, 70, 5), SCREEN
    for i, height in enumerate((5, 9, 13, 17)):
        x = 32 + i * 7
        yield rounded_rect(x, 64 - height, x + 5, 64, 1), SCREEN_INK
    for row, width in enumerate((30, 22)):
        y = 48 + row * 9
        yield rounded_rect(66, y, 66 + width, y + 4, 1), SCREEN_INK
    for row in range(4):
        for col in range(3):
            x = 32 + col * 22
            y = 78 + row * 10
            yield rounded_rect(x + 1, y + 1, x + 19, y + 9, 3), KEY_SHADOW
            yield rounded_rect(x, y, x + 18, y + 8, 3), KEY
    yield circle(103, 36, 3), LED


def render(size=SIZE):
    """RGBA pixels, row by row from the top, of the drawing at `size` pixels."""
    layers = list(shapes())
    pixels = []
    step = 1.0 / SUPERSAMPLE
    scale = SIZE / size
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px + (sx + 0.5) * step) * scale
                    y = (py + (sy + 0.5) * step) * scale
                    colour = None
                    for inside, c in layers:
                        if inside(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SUPERSAMPLE * SUPERSAMPLE
            if acc[3] == 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                               round(acc[2] / acc[3]), round(255 * acc[3] / n)))
    return pixels


def quantise(pixels):
    """Maps every pixel into a palette of at most 256 entries, index 0 fully transparent."""
    for shift in range(0, 8):
        def key(p):
            if p[3] == 0:
                return (0, 0, 0, 0)
            return tuple((v >> shift) << shift for v in p)
        palette = sorted({key(p) for p in pixels} - {(0, 0, 0, 0)})
        if len(palette) <= 255:
            palette.insert(0, (0, 0, 0, 0))
            index = {c: i for i, c in enumerate(palette)}
            return palette, [index[key(p)] for p in pixels]
    raise RuntimeError("too many colours")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(palette, indices):
    palette = palette + [(0, 0, 0, 0)] * (256 - len(palette))
    rows = b"".join(b"\0" + bytes(indices[y * SIZE:(y + 1) * SIZE]) for y in range(SIZE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    png += chunk(b"tRNS", bytes(c[3] for c in palette))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    return png


ICON_SIZES = (16, 32, 48, 128)


def dib_bytes(size, pixels):
    """One icon image as Windows stores it: a 32-bit bitmap from the bottom row up (its alpha
    channel the transparency), then the 1-bit mask every icon carries, here all shown."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in pixels[y * size:(y + 1) * size]))
    mask = bytes(((size + 31) // 32) * 4 * size)
    return header + b"".join(rows) + mask


def ico_bytes():
    images = [dib_bytes(size, render(size)) for size in ICON_SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(ICON_SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_icon.py OUTPUT.png [OUTPUT.ico]")
    png = png_bytes(*quantise(render()))
    with open(sys.argv[1], "wb") as out:
        out.write(png)
    if len(sys.argv) == 3:
        with open(sys.argv[2], "wb") as out:
            out.write(ico_bytes())


if __name__ == "__main__":
    main()
