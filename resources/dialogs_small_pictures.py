#!/usr/bin/python3
"""Draws the pictures of the new-diagram chooser (the Blank and Templates
pages' side pictures and the list's two 16 by 16 marks on the key colour
magenta) and the light bulb of the tip of the day (26 by 32 on white, which
the dialog fills with the shadow colour). Run it from this folder to draw
them again; the bitmaps are kept beside it."""
from PIL import Image, ImageDraw

KEY = (255, 0, 255)
INK = (0, 0, 0)
WHITE = (255, 255, 255)


def side(name, shapes):
    im = Image.new("RGB", (135, 300), (0, 84, 147))
    d = ImageDraw.Draw(im)
    for y in range(300):
        c = 60 + y * 120 // 300
        d.line([0, y, 134, y], fill=(0, c // 2, c))
    shapes(d)
    im.save(name)


def blank(d):  # an empty page with a folded corner
    d.polygon([(30, 60), (90, 60), (105, 75), (105, 150), (30, 150)], fill=WHITE, outline=INK)
    d.polygon([(90, 60), (90, 75), (105, 75)], fill=(200, 200, 200), outline=INK)


def templates(d):  # a page holding a small diagram
    d.rectangle([25, 55, 110, 160], fill=WHITE, outline=INK)
    d.rectangle([35, 68, 62, 88], fill=(120, 170, 255), outline=INK)
    d.ellipse([70, 110, 100, 140], fill=(255, 170, 90), outline=INK)
    d.line([48, 89, 48, 125, 70, 125], fill=INK, width=2)


def marks(name):
    im = Image.new("RGB", (32, 16), KEY)
    d = ImageDraw.Draw(im)
    # 0: a category folder
    d.polygon([(1, 4), (6, 4), (7, 6), (14, 6), (14, 13), (1, 13)], fill=(240, 200, 60), outline=INK)
    # 1: a template page
    d.polygon([(19, 1), (26, 1), (29, 4), (29, 14), (19, 14)], fill=WHITE, outline=INK)
    d.rectangle([21, 6, 24, 9], fill=(120, 170, 255), outline=INK)
    d.line([22, 10, 22, 12, 27, 12], fill=INK)
    im.save(name)


def bulb(name):
    im = Image.new("RGB", (26, 32), WHITE)
    d = ImageDraw.Draw(im)
    d.ellipse([3, 1, 22, 20], fill=(255, 255, 128), outline=INK)
    d.rectangle([8, 20, 17, 27], fill=(192, 192, 192), outline=INK)
    for y in (22, 24):
        d.line([8, y, 17, y], fill=INK)
    d.line([11, 28, 14, 28], fill=INK)
    d.line([12, 8, 12, 18], fill=(200, 120, 0))
    d.line([10, 8, 14, 8], fill=(200, 120, 0))
    im.save(name)


if __name__ == "__main__":
    side("dialogs_chooser_blank.bmp", blank)
    side("dialogs_chooser_templates.bmp", templates)
    marks("dialogs_chooser_marks.bmp")
    bulb("dialogs_tip_bulb.bmp")
