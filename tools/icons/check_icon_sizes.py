#!/usr/bin/env python3
"""Checks the icon pictures that icon_sizes made: each is square and of its folder's size, the
32 x 32 one holds exactly the pixels of the committed PNG that the desktop has always been given,
and every other size is that picture sampled nearest-neighbour, pixel centre by pixel centre.
  check_icon_sizes.py <committed 32x32 png> <hicolor folder> <size>..."""
import struct
import sys
import zlib
from pathlib import Path


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def decode_png(path):
    """Rows of (r, g, b) of a non-interlaced PNG, 8-bit RGB or palette of 1 to 8 bits."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG file"
    pos, chunks, palette, idat = 8, {}, [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            chunks["IHDR"] = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[k:k + 3]) for k in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = chunks["IHDR"]
    assert interlace == 0 and (colour, depth) in {(2, 8), (3, 1), (3, 2), (3, 4), (3, 8)}, \
        f"{path}: colour type {colour}, depth {depth} not handled"
    bits = depth * (3 if colour == 2 else 1)
    stride, step = (width * bits + 7) // 8, max(1, bits // 8)
    raw, rows, previous = zlib.decompress(idat), [], bytearray((width * bits + 7) // 8)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        previous = line
        if colour == 2:
            rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
        else:
            per_byte = 8 // depth
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            rows.append([palette[i] for i in indices])
    return rows


def main(committed, folder, sizes):
    reference = decode_png(committed)
    faults = []
    for size in map(int, sizes):
        path = Path(folder) / f"{size}x{size}" / "apps" / "astrelon.png"
        rows = decode_png(path)
        if len(rows) != size or any(len(r) != size for r in rows):
            faults.append(f"{path}: not {size} x {size}")
            continue
        source = [(2 * d + 1) * len(reference) // (2 * size) for d in range(size)]
        wanted = [[reference[sy][sx] for sx in source] for sy in source]
        if rows != wanted:
            faults.append(f"{path}: not the 32 x 32 icon sampled nearest-neighbour")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"check_icon_sizes: {len(sizes) - len(faults)} of {len(sizes)} sizes as they should be")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
