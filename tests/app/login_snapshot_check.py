#!/usr/bin/env python3
"""Checks a debug picture of the login screen: its text chunks name the three buttons' normal
sprites, and each button shows its sprite's texels from the sample atlas picture (a fill with
a frame of half its colour, under the button's tint), not the plain box it was before; the
notice line's inline sprite is named too (a second, smaller visitor icon) and drawn.
Argument: the picture."""

import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    i, idat, texts = 8, b"", []
    while i < len(data):
        (n,), kind = struct.unpack(">I", data[i:i + 4]), data[i + 4:i + 8]
        body = data[i + 8:i + 8 + n]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tEXt":
            key, _, text = body.partition(b"\0")
            texts.append((key.decode(), text.decode()))
        i += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows, texts


def main():
    width, height, rows, texts = read_png(sys.argv[1])
    buttons = {}
    for key, text in texts:
        name, place, size = text.split(" ")
        if key == "sprite" and name.endswith("_button_normal"):
            x, y = (int(v) for v in place.split(","))
            buttons[name] = (x, y, *(int(v) for v in size.split("x")))
    if len(buttons) != 3:
        print(f"login snapshot: button sprites named {sorted(buttons)}")
        return 1
    for name, (x, y, w, h) in buttons.items():
        # Inside the frame, clear of the icon and label, and on the frame (y up on the screen).
        def at(px, py):
            return tuple(rows[height - 1 - py][px * 4:px * 4 + 3])

        fill, frame = at(x + w - 12, y + 12), at(x + 1, y + h // 2)
        if max(fill) < 40 or any(abs(f - c // 2) > 2 for c, f in zip(fill, frame)):
            print(f"login snapshot: {name} shows fill {fill} and frame {frame}, not its sprite")
            return 1
    icons = sorted((w * h, x, y, w, h) for key, text in texts if key == "sprite"
                   for name, place, size in [text.split(" ")] if name == "option_icon_visitor"
                   for x, y in [(int(v) for v in place.split(","))]
                   for w, h in [(int(v) for v in size.split("x"))])
    if len(icons) < 2 or icons[0][0] >= icons[-1][0]:
        print(f"login snapshot: no inline visitor icon beside the button's, found {icons}")
        return 1
    _, x, y, w, h = icons[0]
    background = tuple(rows[height - 1][0:3])
    inside = [tuple(rows[height - 1 - py][px * 4:px * 4 + 3]) for px in range(x, x + w) for py in range(y, y + h)]
    if all(pixel == background for pixel in inside):
        print(f"login snapshot: the inline icon at {x},{y} {w}x{h} is not drawn")
        return 1
    print("login snapshot: three button sprites and the notice's inline sprite named and drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
