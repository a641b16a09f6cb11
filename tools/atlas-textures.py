#!/usr/bin/env python3
"""Writes the sample atlases' pictures (content/Atlas/Textures/<texture>.png) from their records.

Each sprite is a flat colour of its own (picked from its name) with a darker frame as wide as
its border (2 texels where it has none); texels outside every sprite are transparent. The
pictures are committed; run this again after changing an atlas record.
"""

import json
import pathlib
import struct
import sys
import zlib


def colour_of(name):
    h = zlib.crc32(name.encode())
    return (64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture(record):
    width, height = int(record["width"]), int(record["height"])
    rows = [bytearray(width * 4) for _ in range(height)]
    for sprite in record["sprites"]:
        x, y, w, h = (int(v) for v in sprite["rect"])
        left, bottom, right, top = (int(v) for v in sprite.get("border", [0, 0, 0, 0]))
        if not any((left, bottom, right, top)):
            left = bottom = right = top = 2
        fill = colour_of(sprite["name"])
        frame = tuple(c // 2 for c in fill)
        for ty in range(y, y + h):
            # Texel rows count up from the bottom; PNG rows run top down.
            row = rows[height - 1 - ty]
            for tx in range(x, x + w):
                edge = tx < x + left or tx >= x + w - right or ty < y + bottom or ty >= y + h - top
                row[tx * 4:tx * 4 + 4] = bytes((*(frame if edge else fill), 255))
    return png(width, height, rows)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "content")
    atlases = root / "Atlas"
    out = atlases / "Textures"
    out.mkdir(exist_ok=True)
    for path in sorted(atlases.glob("*.json")):
        record = json.loads(path.read_text())
        if "texture" not in record:
            continue  # the sprite index
        (out / f"{record['texture']}.png").write_bytes(picture(record))
        print(f"atlas-textures: {record['texture']}.png")


if __name__ == "__main__":
    main()
