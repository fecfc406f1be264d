#!/usr/bin/python3
"""Draws the user-defined button images the program starts with: a strip of
16 x 15 images side by side on the buttons' silver, which shows as
transparent. Run it from this folder to draw them again; the bitmap is kept
beside it as app_userimages.bmp."""
from PIL import Image, ImageDraw

W, H = 16, 15
SILVER = (192, 192, 192)
INK = (0, 0, 0)


def star(d):
    pts = [(8, 0), (10, 5), (15, 5), (11, 8), (13, 14), (8, 10), (3, 14), (5, 8), (1, 5), (6, 5)]
    d.polygon(pts, fill=(255, 215, 0), outline=(128, 96, 0))


def heart(d):
    d.ellipse([1, 2, 8, 8], fill=(220, 30, 40))
    d.ellipse([7, 2, 14, 8], fill=(220, 30, 40))
    d.polygon([(1, 6), (14, 6), (8, 13)], fill=(220, 30, 40))


def smiley(d):
    d.ellipse([1, 0, 14, 13], fill=(255, 230, 60), outline=INK)
    d.point([(5, 4), (10, 4)], fill=INK)
    d.arc([4, 4, 11, 10], 20, 160, fill=INK)


def flag(d):
    d.line([(3, 1), (3, 14)], fill=INK)
    d.polygon([(4, 1), (13, 4), (4, 7)], fill=(0, 128, 0))


def check(d):
    d.line([(2, 7), (6, 11), (13, 2)], fill=(0, 128, 0), width=2)


def bolt(d):
    d.polygon([(9, 0), (3, 8), (7, 8), (5, 14), (12, 5), (8, 5), (10, 0)], fill=(255, 200, 0), outline=(128, 96, 0))


def house(d):
    d.polygon([(1, 7), (8, 1), (15, 7)], fill=(160, 30, 30))
    d.rectangle([3, 7, 12, 13], fill=(240, 240, 240), outline=INK)
    d.rectangle([7, 9, 9, 13], fill=(0, 0, 128))


def bulb(d):
    d.ellipse([4, 0, 11, 8], fill=(255, 255, 160), outline=INK)
    d.rectangle([6, 9, 9, 12], fill=(128, 128, 128), outline=INK)


def main():
    images = [star, heart, smiley, flag, check, bolt, house, bulb]
    strip = Image.new("RGB", (W * len(images), H), SILVER)
    for i, draw_fn in enumerate(images):
        im = Image.new("RGB", (W, H), SILVER)
        draw_fn(ImageDraw.Draw(im))
        strip.paste(im, (i * W, 0))
    strip.save("app_userimages.bmp")


if __name__ == "__main__":
    main()
