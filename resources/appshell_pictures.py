#!/usr/bin/python3
"""Draws the pictures of the application shell's own windows.

Usage: appshell_pictures.py OUTDIR
Writes into OUTDIR splash.bmp (the start-up picture, 400 x 260; the splash
window writes the version over it at (105, 103), in black on white, so the
band there stays white), about.bmp (the picture beside the About box's and
the crash report's texts, 64 x 64) and appshell_pictures.rc, which binds them
to their resource ids.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

SPLASH_ID, ABOUT_ID = 32313, 22388
FONT_DIR = "/usr/share/fonts/truetype/liberation"
NAVY, BLUE, SKY, WHITE = (20, 40, 110), (40, 90, 190), (214, 228, 248), (255, 255, 255)
ORANGE, GREEN, GREY = (235, 140, 40), (60, 160, 90), (90, 90, 90)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def little_diagram(draw, x, y, scale):
    """Two shapes joined by an arrow: what the program draws."""
    s = scale
    draw.rectangle([x, y, x + 36 * s, y + 22 * s], fill=ORANGE, outline=GREY, width=max(1, s))
    draw.ellipse([x + 58 * s, y + 26 * s, x + 96 * s, y + 50 * s], fill=GREEN, outline=GREY, width=max(1, s))
    # An orthogonal connector from the rectangle's right to the ellipse's top.
    points = [(x + 36 * s, y + 11 * s), (x + 77 * s, y + 11 * s), (x + 77 * s, y + 24 * s)]
    draw.line(points, fill=NAVY, width=max(1, s))
    tip = (x + 77 * s, y + 26 * s)
    draw.polygon([tip, (tip[0] - 3 * s, tip[1] - 5 * s), (tip[0] + 3 * s, tip[1] - 5 * s)], fill=NAVY)


def splash(path):
    w, h = 400, 260
    image = Image.new("RGB", (w, h), WHITE)
    draw = ImageDraw.Draw(image)
    # A sky band at the top, a navy rule under it and a white page below.
    for y in range(0, 96):
        t = y / 95.0
        colour = tuple(int(SKY[i] * (1 - t) + WHITE[i] * t) for i in range(3))
        draw.line([(0, y), (w, y)], fill=colour)
    draw.rectangle([0, 0, w - 1, h - 1], outline=NAVY, width=2)
    image.paste(about_picture().resize((64, 64)), (22, 26))
    draw.text((100, 28), "Lorvane", font=font("LiberationSans-Bold.ttf", 48), fill=NAVY)
    draw.line([(100, 96), (w - 20, 96)], fill=BLUE, width=2)
    # The version goes at (105, 103), about 14 pixels high.
    draw.text((105, 128), "Diagrams, symbols and connectors", font=font("LiberationSans-Regular.ttf", 15), fill=GREY)
    little_diagram(draw, 250, 170, 1)
    draw.text((18, h - 30), "Brenmoor Systems", font=font("LiberationSans-Bold.ttf", 13), fill=BLUE)
    image.save(path, "BMP")


def about(path):
    about_picture().save(path, "BMP")


def about_picture():
    image = Image.new("RGB", (64, 64), WHITE)
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 63, 63], fill=SKY, outline=NAVY)
    draw.rectangle([6, 8, 30, 24], fill=ORANGE, outline=GREY)
    draw.ellipse([30, 34, 58, 54], fill=GREEN, outline=GREY)
    draw.line([(30, 16), (44, 16), (44, 31)], fill=NAVY, width=2)
    draw.polygon([(44, 34), (40, 28), (48, 28)], fill=NAVY)
    return image


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    splash(os.path.join(outdir, "splash.bmp"))
    about(os.path.join(outdir, "about.bmp"))
    with open(os.path.join(outdir, "appshell_pictures.rc"), "w") as f:
        for res_id, name in ((SPLASH_ID, "splash.bmp"), (ABOUT_ID, "about.bmp")):
            f.write('%d BITMAP "%s"\n' % (res_id, os.path.join(outdir, name)))


if __name__ == "__main__":
    main()
