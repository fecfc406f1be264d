#!/usr/bin/python3
"""Draws the pictures of the Open/Save dialog: the five places (32 by 32 on
the key colour magenta) and the Open and Save pictures of its own button
(16 by 16 on button-face grey, which the system maps to the face colour).
Run it from this folder to draw them again; the bitmaps are kept beside it."""
from PIL import Image, ImageDraw

KEY = (255, 0, 255)
FACE = (192, 192, 192)
INK = (0, 0, 0)


def save(im, name):
    im.convert("RGB").save(name)


def place(name, draw_fn):
    im = Image.new("RGB", (32, 32), KEY)
    draw_fn(ImageDraw.Draw(im))
    save(im, name)


def recent(d):  # a clock in front of a page
    d.rectangle([4, 3, 21, 26], fill=(255, 255, 255), outline=INK)
    for y in (8, 12, 16):
        d.line([7, y, 18, y], fill=(0, 0, 128))
    d.ellipse([13, 13, 29, 29], fill=(255, 255, 160), outline=INK)
    d.line([21, 21, 21, 16], fill=INK, width=2)
    d.line([21, 21, 25, 23], fill=INK, width=2)


def documents(d):  # a yellow folder with a page
    d.polygon([(2, 9), (12, 9), (14, 12), (29, 12), (29, 27), (2, 27)], fill=(240, 200, 60), outline=INK)
    d.rectangle([8, 4, 24, 20], fill=(255, 255, 255), outline=INK)
    for y in (8, 12, 16):
        d.line([11, y, 21, y], fill=(0, 0, 128))
    d.polygon([(2, 15), (29, 15), (29, 27), (2, 27)], fill=(250, 220, 90), outline=INK)


def desktop(d):  # a monitor on its stand
    d.rectangle([3, 4, 28, 22], fill=(200, 200, 200), outline=INK)
    d.rectangle([6, 7, 25, 19], fill=(0, 128, 128))
    d.rectangle([12, 23, 19, 25], fill=(160, 160, 160), outline=INK)
    d.rectangle([7, 26, 24, 28], fill=(200, 200, 200), outline=INK)


def diagrams(d):  # two shapes joined by a connector
    d.rectangle([2, 3, 15, 13], fill=(120, 170, 255), outline=INK)
    d.ellipse([15, 17, 29, 29], fill=(255, 170, 90), outline=INK)
    d.line([9, 14, 9, 23, 15, 23], fill=INK, width=2)


def network(d):  # a globe with two computers
    d.ellipse([9, 2, 23, 16], fill=(90, 160, 230), outline=INK)
    d.line([16, 2, 16, 16], fill=(0, 90, 0))
    d.line([9, 9, 23, 9], fill=(0, 90, 0))
    for x in (2, 19):
        d.rectangle([x, 19, x + 10, 27], fill=(200, 200, 200), outline=INK)
        d.rectangle([x + 2, 21, x + 8, 25], fill=(0, 128, 128))
    d.line([7, 18, 7, 16, 24, 16, 24, 18], fill=INK)


def button(name, draw_fn):
    im = Image.new("RGB", (16, 16), FACE)
    draw_fn(ImageDraw.Draw(im))
    # With a colour table, so that the system's 3-D colour mapping applies.
    im.convert("P", palette=Image.ADAPTIVE, colors=16).save(name)


def open_picture(d):  # an opening folder
    d.polygon([(1, 4), (6, 4), (7, 6), (13, 6), (13, 13), (1, 13)], fill=(240, 200, 60), outline=INK)
    d.polygon([(3, 8), (15, 8), (13, 13), (1, 13)], fill=(250, 220, 90), outline=INK)


def save_picture(d):  # a floppy disk
    d.rectangle([1, 1, 14, 14], fill=(0, 0, 128), outline=INK)
    d.rectangle([4, 2, 11, 6], fill=(255, 255, 255))
    d.rectangle([4, 9, 11, 14], fill=(160, 160, 160))


place("dialogs_place_recent.bmp", recent)
place("dialogs_place_desktop.bmp", desktop)
place("dialogs_place_documents.bmp", documents)
place("dialogs_place_diagrams.bmp", diagrams)
place("dialogs_place_network.bmp", network)
button("dialogs_open.bmp", open_picture)
button("dialogs_save.bmp", save_picture)
