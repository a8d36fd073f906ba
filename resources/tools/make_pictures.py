#!/usr/bin/env python3
"""Writes the plug-in's bitmaps, icons and device jobs into resources/.

The pictures are simple drawings; only their ids, sizes and roles matter to the code.
Run from anywhere: python3 resources/tools/make_pictures.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The 16 colours of the standard 4-bit palette, as (r, g, b).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)


def dib_header(w, h, bits, colours):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, 0, 2835, 2835, colours, 0)


def bmp_bytes(header, palette, rows):
    data = header + palette + rows
    return b'BM' + struct.pack('<IHHI', 14 + len(data), 0, 0, 14 + len(header) + len(palette)) + data


def pack_rows(canvas, bits, value):
    """Bottom-up rows, each padded to 4 bytes; value(c) gives the stored pixel."""
    out = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        if bits == 24:
            for c in canvas.px[y]:
                r, g, b = value(c)
                row += bytes((b, g, r))
        else:
            per = 8 // bits
            for x0 in range(0, canvas.w, per):
                byte = 0
                for k in range(per):
                    v = value(canvas.px[y][x0 + k]) if x0 + k < canvas.w else 0
                    byte |= v << (8 - bits * (k + 1))
                row.append(byte)
        while len(row) % 4:
            row.append(0)
        out += row
    return bytes(out)


def palette_bytes(colours):
    return b''.join(bytes((b, g, r, 0)) for r, g, b in colours)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def bmp4(rel, canvas):
    write(rel, bmp_bytes(dib_header(canvas.w, canvas.h, 4, 16), palette_bytes(VGA), pack_rows(canvas, 4, lambda c: c)))


def bmp1(rel, canvas):  # canvas holds 0 (black) and 1 (white)
    write(rel, bmp_bytes(dib_header(canvas.w, canvas.h, 1, 2), palette_bytes([(0, 0, 0), (255, 255, 255)]),
                         pack_rows(canvas, 1, lambda c: c)))


def bmp8(rel, canvas, colours):
    write(rel, bmp_bytes(dib_header(canvas.w, canvas.h, 8, len(colours)), palette_bytes(colours),
                         pack_rows(canvas, 8, lambda c: c)))


def bmp24(rel, canvas):  # canvas holds (r, g, b)
    write(rel, bmp_bytes(dib_header(canvas.w, canvas.h, 24, 0), b'', pack_rows(canvas, 24, lambda c: c)))


def ico4(rel, canvas, transparent):
    """One 32 x 32 image, 4 bits with an AND mask; `transparent` pixels are masked out."""
    w, h = canvas.w, canvas.h
    xor = pack_rows(canvas, 4, lambda c: 0 if c == transparent else c)
    mask = Canvas(w, h, 0)
    for y in range(h):
        for x in range(w):
            mask.px[y][x] = 1 if canvas.px[y][x] == transparent else 0
    andmask = pack_rows(mask, 1, lambda c: c)
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
    image = header + palette_bytes(VGA) + xor + andmask
    entry = struct.pack('<BBBBHHII', w, h, 16, 0, 1, 4, len(image), 6 + 16)
    write(rel, struct.pack('<HHH', 0, 1, 1) + entry + image)


# ---- pictures -----------------------------------------------------------------------------

def logo():
    c = Canvas(45, 24, WHITE)
    m = Canvas(45, 24, 1)
    # "K"
    for y in range(3, 21):
        for x in (4, 5, 6):
            c.put(x, y, NAVY)
    for i in range(9):
        for t in range(3):
            c.put(7 + i + t, 11 - i, NAVY)
            c.put(7 + i + t, 12 + i, NAVY)
    # "V"
    for i in range(18):
        for t in range(3):
            c.put(21 + i // 2 + t, 3 + i, BLUE)
            c.put(38 - i // 2 - t, 3 + i, BLUE)
    for y in range(24):
        for x in range(45):
            if c.px[y][x] != WHITE:
                m.px[y][x] = 0
            else:
                c.px[y][x] = BLACK  # the image is black outside the logo: XOR leaves the screen
    return c, m


def sheet_turn(corner, arrow):
    """A sheet with one corner turned and an arrow pointing where it turns."""
    c = Canvas(24, 24, WHITE)
    c.rect(4, 2, 19, 21, WHITE)
    c.frame(4, 2, 19, 21, BLACK)
    cx = 19 if 'right' in corner else 4
    cy = 21 if 'lower' in corner else 2
    sx = -1 if cx == 19 else 1
    sy = -1 if cy == 21 else 1
    for i in range(6):
        for j in range(6 - i):
            c.put(cx + sx * i, cy + sy * j, SILVER)
    c.line(cx + sx * 6, cy, cx, cy + sy * 6, BLACK)
    mx, my = 12, 11
    ends = {'up': (0, -5), 'down': (0, 5), 'left': (-5, 0), 'right': (5, 0)}[arrow]
    ex, ey = mx + ends[0], my + ends[1]
    c.line(mx - ends[0], my - ends[1], ex, ey, RED)
    if ends[0] == 0:
        c.line(ex, ey, ex - 2, ey - (2 if ends[1] > 0 else -2), RED)
        c.line(ex, ey, ex + 2, ey - (2 if ends[1] > 0 else -2), RED)
    else:
        c.line(ex, ey, ex - (2 if ends[0] > 0 else -2), ey - 2, RED)
        c.line(ex, ey, ex - (2 if ends[0] > 0 else -2), ey + 2, RED)
    return c


def scissors():
    c = Canvas(23, 21, (255, 255, 255))
    blue = (0, 64, 200)
    for t in range(-1, 2):
        Canvas.line(c, 3, 3 + t, 19, 15 + t, blue)
        Canvas.line(c, 3, 17 + t, 19, 5 + t, blue)
    for (ox, oy) in ((4, 4), (4, 16)):
        for y in range(-3, 4):
            for x in range(-3, 4):
                if 5 <= x * x + y * y <= 10:
                    c.put(ox + x, oy + y, blue)
    return c


def cut_line():
    c = Canvas(130, 8, 0)
    for x in range(130):
        if (x // 6) % 2 == 0:
            c.put(x, 3, 1)
            c.put(x, 4, 1)
    return c


def swatch(w, h, colour):
    c = Canvas(w, h, colour)
    c.frame(0, 0, w - 1, h - 1, BLACK)
    return c


def document(kind):
    """A page picture for the Printing Shortcuts list: 120 x 75."""
    c = Canvas(120, 75, WHITE)
    pages = 2 if kind in ('booklet', 'two_sided') else 1
    for p in range(pages):
        x0 = 30 + p * 34 - (17 if pages == 2 else 0)
        c.rect(x0 + 3, 8, x0 + 47, 70, GRAY)
        c.rect(x0, 5, x0 + 44, 67, WHITE)
        c.frame(x0, 5, x0 + 44, 67, BLACK)
        if kind == 'photo':
            c.rect(x0 + 5, 10, x0 + 39, 40, TEAL)
            c.rect(x0 + 5, 30, x0 + 39, 40, GREEN)
            c.rect(x0 + 28, 14, x0 + 33, 19, YELLOW)
        elif kind == 'presentation':
            c.rect(x0 + 5, 10, x0 + 39, 18, BLUE)
            for i, col in enumerate((RED, LIME, BLUE)):
                c.rect(x0 + 8 + i * 11, 50 - 8 * (i + 1), x0 + 15 + i * 11, 58, col)
        for y in range(46 if kind in ('photo',) else 22, 62, 4):
            colour = GRAY if kind == 'economy' else BLACK
            c.line(x0 + 5, y, x0 + 39, y, colour)
    if kind == 'default':
        c.line(96, 20, 110, 20, RED)
        c.line(103, 13, 103, 27, RED)
    return c


def small_picture(kind):
    """A feature picture for the shortcut slots: 36 x 33."""
    c = Canvas(36, 33, WHITE)
    if kind in ('portrait', 'paper_portrait'):
        c.frame(10, 3, 25, 29, BLACK)
    elif kind in ('landscape', 'paper_landscape'):
        c.frame(4, 9, 31, 23, BLACK)
    elif kind == 'one_sided':
        c.frame(11, 4, 24, 28, BLACK)
        c.line(14, 10, 21, 10, BLACK)
    elif kind == 'two_sided':
        c.frame(7, 7, 20, 29, BLACK)
        c.frame(15, 3, 28, 25, BLACK)
    elif kind == 'pages_per_sheet':
        c.frame(8, 3, 27, 29, BLACK)
        for y in (6, 17):
            c.rect(11, y, 17, y + 9, SILVER)
            c.rect(19, y, 25, y + 9, SILVER)
    elif kind == 'quality':
        for i in range(5):
            c.rect(6 + i * 5, 26 - i * 5, 9 + i * 5, 29, BLUE)
    elif kind == 'media':
        for i in range(4):
            c.frame(6 + i * 2, 8 + i * 4, 29 - i * 2, 12 + i * 4, GRAY if i % 2 else BLACK)
    elif kind == 'source':
        c.frame(5, 16, 30, 29, BLACK)
        c.rect(9, 12, 26, 16, SILVER)
    elif kind == 'color':
        c.rect(6, 6, 15, 15, RED)
        c.rect(20, 6, 29, 15, LIME)
        c.rect(13, 18, 22, 27, BLUE)
    elif kind == 'grayscale':
        for i, col in enumerate((BLACK, GRAY, SILVER)):
            c.rect(6 + i * 8, 8, 12 + i * 8, 25, col)
    if kind.startswith('paper_'):
        c.put(c.w - 1, 0, WHITE)
    return c


def photo(w=160, h=120):
    """A sample photograph: sky, sun, hills and a red house, 24 bits."""
    c = Canvas(w, h, (0, 0, 0))
    for y in range(h):
        for x in range(w):
            if y < 70:
                c.px[y][x] = (90 + y, 150 + y, 235)
            else:
                c.px[y][x] = (40 + (x % 40), 120 + (y - 70), 40)
    for y in range(-12, 13):
        for x in range(-12, 13):
            if x * x + y * y <= 144:
                c.put(124 + x, 24 + y, (255, 220, 60))
    c.rect(36, 60, 66, 88, (200, 40, 30))
    for i in range(16):
        Canvas.line(c, 32 + i, 60 - i, 70 - i, 60 - i, (120, 40, 20))
    c.rect(46, 74, 54, 88, (80, 50, 20))
    c.rect(58, 66, 63, 71, (250, 250, 200))
    return c


def sample(kind, level):
    """A digital-imaging sample: 72 x 54, 4 bits; the level changes the picture."""
    c = Canvas(72, 54, WHITE)
    sky = (NAVY, BLUE, CYAN, WHITE)[min(level, 3)] if kind in ('contrast', 'flash') else TEAL
    c.rect(0, 0, 71, 33, sky)
    c.rect(0, 34, 71, 53, GREEN if level % 2 else OLIVE)
    # a face
    c.rect(26, 10, 45, 33, YELLOW)
    eye = RED if kind == 'redeye' and level == 1 else BLACK
    c.rect(30, 16, 32, 18, eye)
    c.rect(39, 16, 41, 18, eye)
    c.line(31, 27, 40, 27, MAROON)
    if kind in ('sharpness', 'sharpsense'):
        step = (4, 3, 2, 1)[min(level, 3)]
        for x in range(0, 72, step * 2):
            c.put(x, 34, BLACK)
    if kind == 'smoothing':
        for y in range(34, 54, max(1, 5 - level)):
            c.line(0, y, 71, y, LIME)
    return c


def icon(kind):
    c = Canvas(32, 32, MAGENTA)  # magenta is the transparent colour of these icons
    if kind == 'warning':
        for y in range(4, 29):
            half = (y - 4) * 13 // 24
            c.line(16 - half, y, 16 + half, y, YELLOW)
        c.line(3, 28, 16, 4, BLACK)
        c.line(29, 28, 16, 4, BLACK)
        c.line(3, 28, 29, 28, BLACK)
        c.rect(15, 11, 17, 21, BLACK)
        c.rect(15, 24, 17, 26, BLACK)
    elif kind == 'mark':
        c.frame(7, 3, 24, 28, BLACK)
        c.rect(8, 4, 23, 27, WHITE)
        c.line(11, 16, 15, 21, GREEN)
        c.line(15, 21, 22, 9, GREEN)
        c.line(11, 17, 15, 22, GREEN)
        c.line(15, 22, 22, 10, GREEN)
    else:  # colour settings
        c.rect(4, 4, 15, 15, RED)
        c.rect(16, 4, 27, 15, LIME)
        c.rect(4, 16, 15, 27, BLUE)
        c.rect(16, 16, 27, 27, YELLOW)
        c.frame(3, 3, 28, 28, BLACK)
    return c


def auto_off_job(second_payload):
    """A device job that sets the automatic switch-off: padding, reset, UEL, PJL language
    switch, two PML requests carried by PCL transmit commands, reset and UEL."""
    esc = b'\x1b'
    first = b'PML ' + bytes((0x04, 0x00, 0x06, 0x01, 0x04, 0x01, 0x05, 0x01, 0x01, 0x15))
    assert len(first) == 14
    job = bytes(3592) + esc + b'E' + esc + b'%-12345X' + b'@PJL ENTER LANGUAGE=PCL3GUI\r\n'
    for request in (first, second_payload):
        job += esc + b'&b' + str(len(request)).encode() + b'W' + request
    job += esc + b'E' + esc + b'%-12345X'
    return job


def main():
    image, mask = logo()
    bmp4('bitmaps/logo.bmp', image)
    bmp1('bitmaps/logo_mask.bmp', mask)
    bmp4('bitmaps/about_logo.bmp', image)
    bmp1('bitmaps/about_logo_mask.bmp', mask)
    turns = {
        'turn_lower_right_up': ('lower right', 'up'), 'turn_lower_right_left': ('lower right', 'left'),
        'turn_lower_left_right': ('lower left', 'right'), 'turn_lower_left_up': ('lower left', 'up'),
        'turn_upper_right_down': ('upper right', 'down'), 'turn_upper_right_left': ('upper right', 'left'),
        'turn_upper_left_right': ('upper left', 'right'),
    }
    for name, (corner, arrow) in turns.items():
        bmp4(f'bitmaps/{name}.bmp', sheet_turn(corner, arrow))
    bmp24('bitmaps/scissors.bmp', scissors())
    bmp8('bitmaps/cut_line.bmp', cut_line(), [(255, 255, 255), (0, 64, 200)])
    for name, colour in (('gray', GRAY), ('red', RED), ('yellow', YELLOW), ('green', GREEN), ('cyan', CYAN),
                         ('blue', BLUE), ('magenta', MAGENTA)):
        bmp4(f'bitmaps/wm_color_{name}.bmp', swatch(41, 11, colour))
    for name, colour in (('cyan', CYAN), ('magenta', MAGENTA), ('yellow', YELLOW), ('black', BLACK)):
        bmp4(f'bitmaps/swatch_{name}.bmp', swatch(24, 12, colour))
    bmp24('bitmaps/adv_color_sample.bmp', photo())
    for kind in ('default', 'general', 'economy', 'photo', 'presentation', 'booklet', 'two_sided'):
        bmp4(f'DocUI/doc_{kind}.bmp', document(kind))
    for kind in ('paper_portrait', 'paper_landscape', 'portrait', 'landscape', 'one_sided', 'two_sided',
                 'pages_per_sheet', 'quality', 'media', 'source', 'color', 'grayscale'):
        bmp4(f'DocUI/feature_{kind}.bmp', small_picture(kind))
    bmp4('bitmaps/ie_redeye_default.bmp', sample('redeye', 0))
    for level, name in ((0, 'off'), (1, 'on')):
        bmp4(f'bitmaps/ie_redeye_{name}.bmp', sample('redeye', level))
        bmp4(f'bitmaps/ie_sharpsense_{name}.bmp', sample('sharpsense', level * 3))
    for kind in ('contrast', 'flash', 'sharpness', 'smoothing'):
        for level in range(4):
            bmp4(f'bitmaps/ie_{kind}_{level + 1}.bmp', sample(kind, level))
    ico4('icons/color_settings.ico', icon('colors'), MAGENTA)
    ico4('icons/constraint_warning.ico', icon('warning'), MAGENTA)
    ico4('icons/page_kind_mark.ico', icon('mark'), MAGENTA)
    # Switch-off value: one byte for "off never", two for the period in minutes.
    write('jobs/auto_off_false.bin', auto_off_job(b'PML ' + bytes((0x04, 0x00, 0x06, 0x01, 0x04, 0x01, 0x05, 0x01, 0x02)) ))
    write('jobs/auto_off_true.bin', auto_off_job(b'PML ' + bytes((0x04, 0x00, 0x06, 0x01, 0x04, 0x01, 0x05, 0x01, 0x02, 0x00, 0x1e))))


if __name__ == '__main__':
    main()
