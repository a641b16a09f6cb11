#!/usr/bin/env python3
"""Writes the sample atlases' pictures (content/Atlas/Textures/<texture>.png) from their records.

Each sprite is a flat colour of its own (picked from its name) with a darker frame as wide as
its border (2 texels where it has none); texels outside every sprite are transparent. A sprite a
player must tell apart from its neighbours (a HUD button, a skill, a gun) carries a short caption
from CAPTIONS, drawn in white block letters with a dark outline. The pictures are committed; run
this again after changing an atlas record or a caption.
"""

import json
import pathlib
import struct
import sys
import zlib


# What the battle's buttons, skills and guns show, so a picture tells jump from crouch and a skill
# from a grenade.
CAPTIONS = {
    "icon_button_fire_common": "FIRE",
    "icon_button_fire_sniper": "SNIPE",
    "icon_button_fire_grenade": "THROW",
    "icon_button_fire_rpg": "RPG",
    "icon_button_fire_rolling_grenade": "ROLL",
    "icon_button_fire_mine": "MINE",
    "icon_button_jump": "JUMP",
    "icon_button_squat": "CROUCH",
    "icon_button_stand": "STAND",
    "icon_button_roll": "ROLL",
    "icon_button_aim": "AIM",
    "icon_button_hip": "HIP",
    "icon_button_auto_fire": "AUTO",
    "icon_button_cancel": "CANCEL",
    "icon_switch_arrow": "SWAP",
    "icon_rifle": "RIFLE",
    "icon_pistol": "PISTOL",
    "icon_sniper": "SNIPER",
    "icon_shotgun": "SHOTGUN",
    "icon_launcher": "RPG",
    "icon_skill_7101": "STIM",
    "icon_skill_7102": "FRAG",
    "icon_skill_7103": "SENTRY",
    "icon_skill_7104": "BARRAGE",
    "icon_skill_7201": "VISOR",
    "icon_skill_7202": "HOOK",
    "icon_skill_7203": "DRONE",
    "icon_skill_7204": "FIRE",
    "icon_skill_7301": "CRY",
    "icon_skill_7302": "RIOT",
    "icon_skill_7303": "SHIELD",
    "icon_skill_7304": "HOOK",
    "icon_skill_7305": "STRIKE",
    "icon_skill_7306": "GRENADE",
    "icon_skill_7307": "PROX",
    "icon_skill_7308": "ROBOT",
    "icon_skill_7309": "DRONE",
    "icon_skill_7310": "CHARGE",
    "icon_skill_7311": "DETON",
    "icon_skill_7312": "KNIFE",
    "icon_skill_7313": "CUT",
    "icon_skill_7314": "BACK",
    "icon_skill_7320": "SEEKER",
    "icon_skill_medkit": "MED",
    "icon_skill_shield_cell": "CELL",
    "icon_super_supply_silver": "SUPPLY",
    "perception_icon_drop_resource": "RES",
    "season_level_one_small": "I",
    "season_level_two_small": "II",
}

# 5x7 glyphs, rows top down, '#' inks.
FONT = {
 'A': [" ### ","#   #","#   #","#####","#   #","#   #","#   #"],
 'B': ["#### ","#   #","#   #","#### ","#   #","#   #","#### "],
 'C': [" ####","#    ","#    ","#    ","#    ","#    "," ####"],
 'D': ["#### ","#   #","#   #","#   #","#   #","#   #","#### "],
 'E': ["#####","#    ","#    ","#### ","#    ","#    ","#####"],
 'F': ["#####","#    ","#    ","#### ","#    ","#    ","#    "],
 'G': [" ####","#    ","#    ","#  ##","#   #","#   #"," ### "],
 'H': ["#   #","#   #","#   #","#####","#   #","#   #","#   #"],
 'I': ["#####","  #  ","  #  ","  #  ","  #  ","  #  ","#####"],
 'J': ["  ###","   # ","   # ","   # ","#  # ","#  # "," ##  "],
 'K': ["#   #","#  # ","# #  ","##   ","# #  ","#  # ","#   #"],
 'L': ["#    ","#    ","#    ","#    ","#    ","#    ","#####"],
 'M': ["#   #","## ##","# # #","#   #","#   #","#   #","#   #"],
 'N': ["#   #","##  #","# # #","#  ##","#   #","#   #","#   #"],
 'O': [" ### ","#   #","#   #","#   #","#   #","#   #"," ### "],
 'P': ["#### ","#   #","#   #","#### ","#    ","#    ","#    "],
 'Q': [" ### ","#   #","#   #","#   #","# # #","#  # "," ## #"],
 'R': ["#### ","#   #","#   #","#### ","# #  ","#  # ","#   #"],
 'S': [" ####","#    ","#    "," ### ","    #","    #","#### "],
 'T': ["#####","  #  ","  #  ","  #  ","  #  ","  #  ","  #  "],
 'U': ["#   #","#   #","#   #","#   #","#   #","#   #"," ### "],
 'V': ["#   #","#   #","#   #","#   #","#   #"," # # ","  #  "],
 'W': ["#   #","#   #","#   #","#   #","# # #","## ##","#   #"],
 'X': ["#   #","#   #"," # # ","  #  "," # # ","#   #","#   #"],
 'Y': ["#   #","#   #"," # # ","  #  ","  #  ","  #  ","  #  "],
 'Z': ["#####","    #","   # ","  #  "," #   ","#    ","#####"],
 '0': [" ### ","#   #","#  ##","# # #","##  #","#   #"," ### "],
 '1': ["  #  "," ##  ","  #  ","  #  ","  #  ","  #  "," ### "],
 '2': [" ### ","#   #","    #","   # ","  #  "," #   ","#####"],
 '3': ["#### ","    #","    #"," ### ","    #","    #","#### "],
 '4': ["   # ","  ## "," # # ","#  # ","#####","   # ","   # "],
 '5': ["#####","#    ","#### ","    #","    #","#   #"," ### "],
 '6': [" ### ","#    ","#    ","#### ","#   #","#   #"," ### "],
 '7': ["#####","    #","   # ","  #  "," #   "," #   "," #   "],
 '8': [" ### ","#   #","#   #"," ### ","#   #","#   #"," ### "],
 '9': [" ### ","#   #","#   #"," ####","    #","    #"," ### "],
 '+': ["     ","  #  ","  #  ","#####","  #  ","  #  ","     "],
 '-': ["     ","     ","     ","#####","     ","     ","     "],
 'x': ["     ","#   #"," # # ","  #  "," # # ","#   #","     "],
 ' ': ["     "]*7,
}


def caption(rows, height, x, y, w, h, text, shade):
    """Draws `text` centred in the sprite at (x, y, w, h), as large as fits."""
    if not text:
        return
    cells = len(text) * 6 - 1
    scale = max(1, min((w - 8) // cells, (h // 2) // 7))
    tw, th = cells * scale, 7 * scale
    left, top = x + (w - tw) // 2, y + (h - th) // 2
    inked = set()
    for i, ch in enumerate(text):
        glyph = FONT.get(ch, FONT[" "])
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        # Glyph rows run top down, texel rows bottom up.
                        inked.add((left + (i * 6 + gx) * scale + sx, top + th - 1 - (gy * scale + sy)))
    outline = {(px + dx, py + dy) for px, py in inked for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - inked
    for colour, texels in ((shade, outline), ((255, 255, 255), inked)):
        for tx, ty in texels:
            if x <= tx < x + w and y <= ty < y + h:
                row = rows[height - 1 - ty]
                row[tx * 4:tx * 4 + 4] = bytes((*colour, 255))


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
        caption(rows, height, x, y, w, h, CAPTIONS.get(sprite["name"], ""), tuple(c // 3 for c in fill))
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
