#!/usr/bin/python3
"""Draws the page's icons from the console's own face: a letter tile in the game's colours.

usage: make-icons.py FONT.ttf OUT_DIR

Writes icon-192.png and icon-512.png for the web app manifest, and favicon.png (32 px) for the
browser's tab. They are drawn at build time, so that no binary picture is kept in the sources.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

# The PC's text-mode colours the game's title uses: yellow on blue, with a white frame.
BLUE = (0x00, 0x00, 0xAA)
YELLOW = (0xFF, 0xFF, 0x55)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0x00, 0x00, 0x00)


def tile(font_path, size):
    image = Image.new("RGB", (size, size), BLACK)
    draw = ImageDraw.Draw(image)
    # The tile fills the picture with a small margin kept inside the safe zone of a maskable
    # icon (the middle 80 %), so that a phone's round mask never cuts the letter.
    margin = size // 16
    draw.rectangle([margin, margin, size - 1 - margin, size - 1 - margin], fill=BLUE)
    frame = max(1, size // 32)
    inner = margin + frame * 2
    draw.rectangle([inner, inner, size - 1 - inner, size - 1 - inner], outline=WHITE, width=frame)
    font = ImageFont.truetype(font_path, int(size * 0.62))
    left, top, right, bottom = draw.textbbox((0, 0), "K", font=font)
    x = (size - (right - left)) / 2 - left
    y = (size - (bottom - top)) / 2 - top
    draw.text((x, y), "K", font=font, fill=YELLOW)
    return image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    font_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name, size in (("icon-192.png", 192), ("icon-512.png", 512), ("favicon.png", 32)):
        tile(font_path, size).save(os.path.join(out_dir, name), optimize=True)


if __name__ == "__main__":
    main()
