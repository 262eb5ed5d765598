"""The program's icon, drawn from its readable description (resources/icon.json).

The shapes (those of resource_bitmaps.py) are drawn on a square of "design" pixels whose
uncovered pixels stay transparent; each size in "sizes" must divide the design size, and its
pixels are the averages of the design's blocks (colour over the covered part, alpha from the
covered share). The file is a standard .ico with one 32-bit image per size, largest first.
Used by gen-resources.py:

  read_icon(folder)          the description, drawn: {"id", "name", "images": {size: pixels}}
  icon_file(icon)            the .ico file's bytes
"""
import json
import os
import struct

from resource_bitmaps import BitmapError, Canvas, draw_shapes


def read_icon(folder):
    path = os.path.join(folder, "icon.json")
    with open(path, encoding="utf-8") as f:
        description = json.load(f)
    design = description["design"]
    colours = description["colours"]
    canvas = Canvas(design, design, None)
    draw_shapes(canvas, description["shapes"], colours, {}, (0, 0), "icon")
    images = {}
    for size in description["sizes"]:
        if size <= 0 or design % size != 0:
            raise BitmapError("icon: size %d does not divide the design size %d" % (size, design))
        images[size] = downsample(canvas, design // size, size)
    return {"id": description["id"], "name": description["name"], "images": images}


def downsample(canvas, factor, size):
    """Pixels (r, g, b, a), top row first."""
    pixels = []
    for row in range(size):
        for column in range(size):
            covered = [canvas.rows[row * factor + dy][column * factor + dx]
                       for dy in range(factor) for dx in range(factor)]
            colours = [c for c in covered if c is not None]
            if not colours:
                pixels.append((0, 0, 0, 0))
                continue
            average = [round(sum(c[i] for c in colours) / len(colours)) for i in range(3)]
            alpha = round(255 * len(colours) / len(covered))
            pixels.append((average[0], average[1], average[2], alpha))
    return pixels


def icon_image(size, pixels):
    """One image of the .ico: a bitmap header of twice the height (colour and mask), the
    colour rows bottom-up in BGRA, then the 1-bit transparency mask rows, each padded to 32 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(range(size)):
        for r, g, b, a in pixels[row * size:(row + 1) * size]:
            colour += bytes((b, g, r, a))
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(range(size)):
        bits = bytearray(mask_row_bytes)
        for column in range(size):
            if pixels[row * size + column][3] == 0:
                bits[column // 8] |= 0x80 >> (column % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def icon_file(icon):
    sizes = sorted(icon["images"], reverse=True)
    images = [icon_image(size, icon["images"][size]) for size in sizes]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)
