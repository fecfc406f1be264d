#!/usr/bin/python3
"""Turns the scale drawing's SVG picture (export_route_bench --svg N) into a
Dia diagram of the same boxes and lines: one Dia unit (cm) is 20 pixels, a
white box of the page's size lies behind everything, and each line is
connected to the right side of the box before it and the left side of the
box after it, as the drawing's connectors join its boxes.

    svg_to_dia.py drawing.svg drawing.dia
"""
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
PIXELS_PER_UNIT = 20.0
# A standard box's connection points, as Dia numbers them.
BOX_LEFT_MIDDLE, BOX_RIGHT_MIDDLE = 3, 4


def unit(pixels):
    return "%g" % (float(pixels) / PIXELS_PER_UNIT)


def box(out, oid, x, y, w, h, line):
    out.append(
        '<dia:object type="Standard - Box" version="0" id="O%d">'
        '<dia:attribute name="elem_corner"><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="elem_width"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="elem_height"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="border_width"><dia:real val="0.05"/></dia:attribute>'
        '<dia:attribute name="border_color"><dia:color val="%s"/></dia:attribute>'
        '<dia:attribute name="inner_color"><dia:color val="#ffffff"/></dia:attribute>'
        '<dia:attribute name="show_background"><dia:boolean val="true"/></dia:attribute>'
        "</dia:object>" % (oid, unit(x), unit(y), unit(w), unit(h), line))


def main(source, target):
    root = ET.parse(source).getroot()
    width, height = float(root.get("width")), float(root.get("height"))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<dia:diagram xmlns:dia="http://www.lysator.liu.se/~alla/dia/">',
           '<dia:layer name="Background" visible="true" active="true">']
    box(out, 0, 0, 0, width, height, "#ffffff")
    oid = 1
    boxes = []
    lines = 0
    for element in root.iter():
        if element.tag == SVG + "rect":
            if element.get("fill") == "white":
                continue  # the page's background, drawn above
            box(out, oid, element.get("x"), element.get("y"), element.get("width"), element.get("height"),
                "#000000")
            boxes.append(oid)
            oid += 1
        elif element.tag == SVG + "line":
            # A line always follows the second box of its pair.
            a, b = boxes[-2], boxes[-1]
            out.append(
                '<dia:object type="Standard - Line" version="0" id="O%d">'
                '<dia:attribute name="conn_endpoints"><dia:point val="%s,%s"/><dia:point val="%s,%s"/>'
                "</dia:attribute>"
                '<dia:attribute name="line_width"><dia:real val="0.05"/></dia:attribute>'
                '<dia:connections><dia:connection handle="0" to="O%d" connection="%d"/>'
                '<dia:connection handle="1" to="O%d" connection="%d"/></dia:connections>'
                "</dia:object>" % (oid, unit(element.get("x1")), unit(element.get("y1")), unit(element.get("x2")),
                                    unit(element.get("y2")), a, BOX_RIGHT_MIDDLE, b, BOX_LEFT_MIDDLE))
            oid += 1
            lines += 1
    out += ["</dia:layer>", "</dia:diagram>", ""]
    with open(target, "w") as f:
        f.write("\n".join(out))
    print("%s: %d boxes, %d lines, %d x %d pixels" % (target, len(boxes), lines, width, height))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
