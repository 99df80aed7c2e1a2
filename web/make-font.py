#!/usr/bin/python3
"""Cuts the page's font down to the glyphs the console can show: the 256 of code page 437.

usage: make-font.py SOURCE.ttf OUT.woff2

The console stores code page 437 codes and shows codes 1 to 31 and 127 as the PC's pictures,
so those are taken along. A glyph missing from the source font is an error, not a silent gap
on the page.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The PC's pictures for codes 1 to 31 and 127; 128 to 255 are the code page as Python knows it.
PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"


def console_glyphs():
    text = PICTURES + "".join(chr(c) for c in range(32, 127))
    text += bytes(range(128, 256)).decode("cp437")
    return sorted(set(text))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    source, out = sys.argv[1], sys.argv[2]
    glyphs = console_glyphs()
    cmap = TTFont(source).getBestCmap()
    missing = [g for g in glyphs if ord(g) not in cmap]
    if missing:
        sys.exit("make-font.py: %s lacks %s" % (source, " ".join("U+%04X" % ord(g) for g in missing)))
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    options.name_IDs = ["*"]  # the licence and the copyright travel with the font
    options.notdef_outline = True
    options.hinting = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(g) for g in glyphs])
    subsetter.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
