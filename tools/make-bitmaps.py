#!/usr/bin/env python3
"""Draws the dialog library's pictures (dialog/resources/bitmaps/*.xpm): the
code pictures of the control page, the preview's button bitmaps, the module
icons and the message icons. Pure-green pixels (#00FF00) are the transparent
colour the buttons use. Run from the tree's root: python3 tools/make-bitmaps.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "dialog", "resources", "bitmaps")

# A 5 x 7 pixel font for the few characters the pictures need.
FONT = {
    "D": ["1110.", "1..1.", "1...1", "1...1", "1...1", "1..1.", "1110."],
    "I": ["111", ".1.", ".1.", ".1.", ".1.", ".1.", "111"],
    "N": ["1...1", "11..1", "1.1.1", "1..11", "1...1", "1...1", "1...1"],
    "S": [".111.", "1...1", "1....", ".111.", "....1", "1...1", ".111."],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "F": ["11111", "1....", "1....", "1111.", "1....", "1....", "1...."],
    "0": [".111.", "1...1", "1..11", "1.1.1", "11..1", "1...1", ".111."],
    "1": ["..1..", ".11..", "..1..", "..1..", "..1..", "..1..", ".111."],
    "2": [".111.", "1...1", "....1", "...1.", "..1..", ".1...", "11111"],
    "4": ["...1.", "..11.", ".1.1.", "1..1.", "11111", "...1.", "...1."],
    "5": ["11111", "1....", "1111.", "....1", "....1", "1...1", ".111."],
    "6": ["..11.", ".1...", "1....", "1111.", "1...1", "1...1", ".111."],
    "9": [".111.", "1...1", "1...1", ".1111", "....1", "...1.", ".11.."],
    "-": ["...", "...", "...", "111", "...", "...", "..."],
    "/": ["....1", "....1", "...1.", "..1..", ".1...", "1....", "1...."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}

GREEN = (0, 255, 0)


class Picture:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # x1, y1 excluded
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def text(self, x, y, s, c):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.set(x + gx, y + gy, c)
            x += len(glyph[0]) + 1

    def text_width(self, s):
        return sum(len(FONT[ch][0]) + 1 for ch in s) - 1

    def centred(self, y, s, c):
        self.text((self.w - self.text_width(s)) // 2, y, s, c)

    def xpm(self, name):
        colours = sorted({c for row in self.px for c in row})
        keys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        pairs = len(colours) > len(keys)
        code = {}
        for i, c in enumerate(colours):
            code[c] = keys[i // len(keys)] + keys[i % len(keys)] if pairs else keys[i]
        lines = ["/* XPM */", "static const char* const %s[] = {" % name,
                 '"%d %d %d %d",' % (self.w, self.h, len(colours), 2 if pairs else 1)]
        for c in colours:
            spec = "None" if c == GREEN else "#%02X%02X%02X" % c
            lines.append('"%s c %s",' % (code[c], spec))
        for row in self.px:
            lines.append('"%s",' % "".join(code[c] for c in row))
        lines[-1] = lines[-1].rstrip(",")
        lines.append("};")
        return "\n".join(lines) + "\n"


def save(number, name, picture):
    with open(os.path.join(OUT, "%d_%s.xpm" % (number, name)), "w") as f:
        f.write(picture.xpm("picture_%d" % number))


WHITE, BLACK, RED, GOLD = (255, 255, 255), (0, 0, 0), (221, 0, 0), (255, 206, 0)
BLUE, YELLOW, FR_BLUE, FR_RED = (0, 51, 153), (255, 204, 0), (0, 35, 149), (237, 41, 57)
GREY, DARK, STEEL = (128, 128, 128), (64, 64, 64), (90, 110, 140)
CONCRETE, BROWN = (180, 180, 170), (150, 100, 50)


def eu_stars(p, cx, cy, r):
    for k in range(12):
        a = 2 * math.pi * k / 12
        p.set(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), YELLOW)


def code_picture(lines, flag):
    p = Picture(64, 40, WHITE)
    p.frame(0, 0, 64, 40, GREY)
    flag(p)
    y = 40 - 2 - 8 * len(lines)
    for s in lines:
        p.centred(y, s, BLACK)
        y += 8
    return p


def german_band(p, x0, y0, x1, y1):
    h = (y1 - y0) // 3
    p.rect(x0, y0, x1, y0 + h, BLACK)
    p.rect(x0, y0 + h, x1, y0 + 2 * h, RED)
    p.rect(x0, y0 + 2 * h, x1, y1, GOLD)


def swiss(p):
    p.rect(25, 2, 39, 16, RED)
    p.rect(30, 4, 34, 14, WHITE)
    p.rect(27, 7, 37, 11, WHITE)


def europe(p, x0=22, x1=42):
    p.rect(x0, 2, x1, 16, BLUE)
    eu_stars(p, (x0 + x1 - 1) / 2, 8.5, 5)


def europe_germany(p):
    europe(p, 12, 32)
    german_band(p, 34, 2, 52, 17)


def europe_france(p):
    europe(p, 12, 32)
    p.rect(34, 2, 40, 16, FR_BLUE)
    p.rect(40, 2, 46, 16, WHITE)
    p.rect(46, 2, 52, 16, FR_RED)
    p.frame(34, 2, 52, 16, GREY)


def control_page_pictures():
    save(544, "din_1045_1", code_picture(["DIN 1045-1"], lambda p: german_band(p, 22, 3, 42, 21)))
    save(543, "sia_262", code_picture(["SIA 262"], swiss))
    save(547, "en_1992", code_picture(["EN 1992"], europe))
    save(545, "en_1992_na_d", code_picture(["EN 1992", "NA D"], europe_germany))
    save(546, "en_1992_na_f", code_picture(["EN 1992", "NA F"], europe_france))


def button_bitmaps():
    # 180: edit (a pencil over a sheet); 181: print (a printer).
    p = Picture(16, 16, GREEN)
    p.rect(2, 1, 12, 15, WHITE)
    p.frame(2, 1, 12, 15, DARK)
    for y in (4, 6, 8):
        p.line(4, y, 9, y, GREY)
    for i in range(8):
        p.set(6 + i, 13 - i, GOLD)
        p.set(7 + i, 13 - i, BROWN)
        p.set(6 + i, 12 - i, GOLD)
    p.set(5, 14, BLACK)
    save(180, "edit", p)
    p = Picture(16, 16, GREEN)
    p.rect(4, 1, 12, 6, WHITE)
    p.frame(4, 1, 12, 6, DARK)
    p.rect(1, 6, 15, 12, GREY)
    p.frame(1, 6, 15, 12, DARK)
    p.set(12, 8, (0, 200, 0))
    p.rect(4, 10, 12, 15, WHITE)
    p.frame(4, 10, 12, 15, DARK)
    p.line(5, 12, 10, 12, GREY)
    save(181, "print", p)


def arrow(p, tip_x, tail_x, y, c):
    """A horizontal arrow from tail_x to tip_x at height y, three pixels thick."""
    step = 1 if tip_x > tail_x else -1
    for x in range(tail_x, tip_x, step):
        for dy in (-1, 0, 1):
            p.set(x, y + dy, c)
    for i in range(5):
        for dy in range(-i, i + 1):
            p.set(tip_x - step * i, y + dy, c)


def takeover_bitmaps():
    # The value takeover's buttons: 167 take the marked values (an arrow into
    # the list), 166 release them (an arrow out of it), 146 release all (a cross).
    green, red = (0, 150, 0), (200, 0, 0)
    p = Picture(16, 16, GREEN)
    arrow(p, 14, 1, 8, green)
    save(167, "take_value", p)
    p = Picture(16, 16, GREEN)
    arrow(p, 1, 14, 8, red)
    save(166, "release_value", p)
    p = Picture(16, 16, GREEN)
    for i in range(11):
        for d in (0, 1):
            p.set(2 + i + d, 2 + i, red)
            p.set(13 - i - d, 2 + i, red)
    save(146, "release_all", p)


def document(p, band):
    p.rect(2, 1, 13, 15, WHITE)
    p.frame(2, 1, 13, 15, DARK)
    p.rect(3, 2, 12, 5, band)


def icons():
    # 101: a module without an icon of its own (a plain sheet).
    p = Picture(16, 16, GREEN)
    document(p, GREY)
    for y in (7, 9, 11):
        p.line(4, y, 10, y, GREY)
    save(101, "module", p)
    # 104: beam on two supports.
    p = Picture(16, 16, GREEN)
    p.rect(0, 5, 16, 8, CONCRETE)
    p.frame(0, 5, 16, 8, DARK)
    for x in (3, 12):
        p.line(x, 8, x - 2, 11, DARK)
        p.line(x, 8, x + 2, 11, DARK)
        p.line(x - 2, 11, x + 2, 11, DARK)
    p.line(0, 13, 15, 13, DARK)
    save(104, "beam", p)
    # 105: slab (a plate seen at an angle).
    p = Picture(16, 16, GREEN)
    for y in range(5, 11):
        p.line(4 - (y - 5) // 2, y, 15 - (y - 5) // 2, y, CONCRETE)
    p.line(4, 5, 15, 5, DARK)
    p.line(1, 11, 12, 11, DARK)
    p.line(4, 5, 1, 11, DARK)
    p.line(15, 5, 12, 11, DARK)
    save(105, "slab", p)
    # 106: rich-text position (a sheet with lines of text).
    p = Picture(16, 16, GREEN)
    document(p, (0, 102, 204))
    for y in (7, 9, 11, 13):
        p.line(4, y, 11 if y != 13 else 8, y, BLACK)
    save(106, "text_position", p)
    # 107: column.
    p = Picture(16, 16, GREEN)
    p.rect(6, 1, 10, 13, CONCRETE)
    p.frame(6, 1, 10, 13, DARK)
    p.rect(3, 13, 13, 15, GREY)
    save(107, "column", p)
    # 163: frame.
    p = Picture(16, 16, GREEN)
    p.rect(1, 3, 15, 5, CONCRETE)
    p.rect(1, 3, 3, 15, CONCRETE)
    p.rect(13, 3, 15, 15, CONCRETE)
    p.frame(1, 3, 15, 15, DARK)
    save(163, "frame", p)
    # 165: foundation (a column on a footing).
    p = Picture(16, 16, GREEN)
    p.rect(6, 1, 10, 9, CONCRETE)
    p.frame(6, 1, 10, 9, DARK)
    p.rect(1, 9, 15, 14, CONCRETE)
    p.frame(1, 9, 15, 14, DARK)
    p.line(0, 15, 15, 15, BROWN)
    save(165, "foundation", p)
    # 169: wall (masonry courses).
    p = Picture(16, 16, GREEN)
    p.rect(1, 2, 15, 15, (190, 90, 60))
    for y in (5, 8, 11):
        p.line(1, y, 14, y, WHITE)
    for y0, xs in ((2, (5, 10)), (5, (3, 8, 12)), (8, (5, 10)), (11, (3, 8, 12))):
        for x in xs:
            p.line(x, y0, x, y0 + 2, WHITE)
    p.frame(1, 2, 15, 15, DARK)
    save(169, "wall", p)
    # 174: steel member (an I-section).
    p = Picture(16, 16, GREEN)
    p.rect(2, 2, 14, 5, STEEL)
    p.rect(7, 5, 9, 11, STEEL)
    p.rect(2, 11, 14, 14, STEEL)
    save(174, "steel", p)
    # 519 / 520: folder closed / open; 521: a file of no known module;
    # 530: a position document.
    p = Picture(16, 16, GREEN)
    p.rect(1, 3, 7, 5, GOLD)
    p.rect(1, 5, 15, 14, GOLD)
    p.frame(1, 5, 15, 14, BROWN)
    save(519, "folder", p)
    p = Picture(16, 16, GREEN)
    p.rect(1, 3, 7, 5, GOLD)
    p.rect(1, 5, 13, 14, (230, 180, 0))
    for y in range(8, 14):
        p.line(3 + (13 - y) // 2, y, 15 - (13 - y) // 3, y, GOLD)
    p.frame(1, 5, 13, 14, BROWN)
    save(520, "folder_open", p)
    p = Picture(16, 16, GREEN)
    document(p, WHITE)
    p.line(3, 5, 11, 5, GREY)
    save(521, "file", p)
    p = Picture(16, 16, GREEN)
    document(p, (0, 128, 0))
    p.rect(4, 9, 12, 11, CONCRETE)
    p.set(5, 11, DARK)
    p.set(10, 11, DARK)
    save(530, "position", p)


def message_icons():
    # 32513: error (white cross on a red disc); 32515: warning (black ! on a yellow triangle).
    for size, suffix in ((16, ""), (24, "_24")):
        p = Picture(size, size, GREEN)
        c = (size - 1) / 2
        p.disc(c, c, size / 2 - 0.5, (204, 0, 0))
        m = size // 4
        for i in range(size // 2):
            for d in (0, 1):
                p.set(m + i + d, m + i, WHITE)
                p.set(size - 1 - m - i - d, m + i, WHITE)
        save(32513 if size == 16 else 32613, "error" + suffix, p)
        p = Picture(size, size, GREEN)
        for y in range(1, size - 1):
            p.line(int(c - y / 2), y, int(c + y / 2 + 0.5), y, YELLOW)
        p.line(0, size - 2, size - 1, size - 2, DARK)
        p.line(int(c), 1, 0, size - 2, DARK)
        p.line(int(c + 0.5), 1, size - 1, size - 2, DARK)
        for y in range(size // 3, size - size // 3):
            p.set(int(c), y, BLACK)
            p.set(int(c + 0.5), y, BLACK)
        p.set(int(c), size - 4, BLACK)
        p.set(int(c + 0.5), size - 4, BLACK)
        save(32515 if size == 16 else 32615, "warning" + suffix, p)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    control_page_pictures()
    button_bitmaps()
    takeover_bitmaps()
    icons()
    message_icons()
