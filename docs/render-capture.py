#!/usr/bin/python3
"""Renders a tmux capture with its colours (tmux capture-pane -p -e -N) as a PNG picture of
the terminal's cells, in the PC's sixteen text colours.

    docs/render-capture.py CAPTURE.txt OUT.png [COLUMNS ROWS]
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"  # Debian's fonts-dejavu-core
FONT_SIZE = 22

# The PC's text colours, in the terminal's order (ANSI: red before blue).
ANSI = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FG, DEFAULT_BG = 7, 0
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse(text, columns, rows):
    """The cells of the capture: (character, foreground, background) for each position."""
    grid = [[(" ", DEFAULT_FG, DEFAULT_BG)] * columns for _ in range(rows)]
    fg, bg, bold = DEFAULT_FG, DEFAULT_BG, False
    for r, line in enumerate(text.split("\n")[:rows]):
        c, i = 0, 0
        while i < len(line):
            m = SGR.match(line, i)
            if m:
                codes = [int(x) if x else 0 for x in re.split("[;:]", m.group(1))]
                j = 0
                while j < len(codes):
                    k = codes[j]
                    if k == 0:
                        fg, bg, bold = DEFAULT_FG, DEFAULT_BG, False
                    elif k == 1:
                        bold = True
                    elif k == 22:
                        bold = False
                    elif 30 <= k <= 37:
                        fg = k - 30
                    elif k == 39:
                        fg = DEFAULT_FG
                    elif 40 <= k <= 47:
                        bg = k - 40
                    elif k == 49:
                        bg = DEFAULT_BG
                    elif 90 <= k <= 97:
                        fg = k - 90 + 8
                    elif 100 <= k <= 107:
                        bg = k - 100 + 8
                    elif k in (38, 48) and j + 2 < len(codes) and codes[j + 1] == 5:
                        if k == 38:
                            fg = codes[j + 2] % 16
                        else:
                            bg = codes[j + 2] % 16
                        j += 2
                    j += 1
                i = m.end()
                continue
            if line[i] == "\x1b":  # any other sequence: skipped
                i += 1
                continue
            if c < columns:
                shown = fg + 8 if bold and fg < 8 else fg
                grid[r][c] = (line[i], shown, bg)
            c += 1
            i += 1
    return grid


def render(grid, out):
    font = ImageFont.truetype(FONT, FONT_SIZE)
    ascent, descent = font.getmetrics()
    width = round(font.getlength("M"))
    height = ascent + descent
    rows, columns = len(grid), len(grid[0])
    image = Image.new("RGB", (columns * width, rows * height), ANSI[0])
    draw = ImageDraw.Draw(image)
    for r, row in enumerate(grid):
        for c, (ch, fg, bg) in enumerate(row):
            x, y = c * width, r * height
            draw.rectangle([x, y, x + width - 1, y + height - 1], fill=ANSI[bg])
            if ch != " ":
                draw.text((x, y), ch, font=font, fill=ANSI[fg])
    image.save(out)


def main():
    capture, out = sys.argv[1], sys.argv[2]
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    rows = int(sys.argv[4]) if len(sys.argv) > 4 else 25
    with open(capture, encoding="utf-8") as f:
        render(parse(f.read(), columns, rows), out)


if __name__ == "__main__":
    main()
