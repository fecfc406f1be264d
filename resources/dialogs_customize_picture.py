#!/usr/bin/python3
"""Draws the picture of the Customize sheet's "How to Customize" page: a
toolbar with a button being dragged onto it by the mouse pointer (64 by 48
on button-face grey, which the system maps to the face colour). Run it from
this folder to draw it again; the bitmap is kept beside it."""
from PIL import Image, ImageDraw

FACE = (192, 192, 192)
INK = (0, 0, 0)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)

im = Image.new("RGB", (64, 48), FACE)
d = ImageDraw.Draw(im)
# The toolbar: a raised strip with a gripper and three buttons.
d.rectangle([2, 4, 61, 19], fill=FACE, outline=SHADOW)
d.line([2, 4, 61, 4], fill=LIGHT)
d.line([2, 4, 2, 19], fill=LIGHT)
for y in range(7, 18, 2):
    d.point([5, y], fill=SHADOW)
colours = [(0, 0, 160), (0, 128, 0), (192, 0, 0)]
for i, colour in enumerate(colours):
    x = 9 + i * 13
    d.rectangle([x, 7, x + 10, 16], fill=colour, outline=INK)
# The gap where the new button goes.
d.rectangle([48, 6, 59, 17], outline=INK)
# The button being dragged, with the pointer on it.
d.rectangle([36, 28, 47, 39], fill=(240, 200, 60), outline=INK)
pointer = [(44, 33), (44, 46), (47, 43), (50, 47), (52, 46), (49, 42), (53, 42)]
d.polygon(pointer, fill=LIGHT, outline=INK)
# The way it goes.
d.line([42, 26, 52, 20], fill=INK)
d.polygon([(52, 20), (48, 20), (51, 23)], fill=INK)
im.save("dialogs_customize.bmp")
