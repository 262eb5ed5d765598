"""The bitmap resources, drawn from their readable description (resources/bitmaps.json).

A bitmap is either drawn (a background colour, then shapes in order) or derived from another
one (cropped, its colours replaced, turned grey). Coordinates run from the top-left corner, as
on the screen; the files store the rows bottom-up, as Windows does. Used by gen-resources.py:

  read_bitmaps(folder)          the described bitmaps, drawn and checked
  bitmap_cpp(bitmaps)           the embedded tables and FindBitmap for the portable build
  write_bitmap_files(bitmaps, output)   the .bmp files next to the .rc script
  rc_bitmap_lines(bitmaps)      the .rc script's BITMAP lines

Shapes (every colour is "#RRGGBB" or a name from "colours"):
  {"rect": [x, y, w, h], "colour": c}                 filled rectangle
  {"frame": [x, y, w, h], "colour": c, "thickness": n}  rectangle outline
  {"gradient": [x, y, w, h], "from": c, "to": c, "direction": "vertical" | "horizontal"}
  {"line": [x0, y0, x1, y1], "colour": c, "thickness": n}
  {"ellipse": [cx, cy, rx, ry], "colour": c, "hole": [rx, ry]}  filled, or a ring with a hole
  {"polygon": [[x, y], ...], "colour": c, "outline": c}  filled at pixel centres
  {"text": "...", "font": name, "at": [x, y], "scale": n, "colour": c}
  {"group": [x, y], "shapes": [...]}                  shapes moved by x, y
Derived bitmaps: {"from": name, "crop": [x, y], "replace": {c: c}, "grey": [low, high]}
(grey maps each pixel's luminance onto low..high; replaced colours are kept as they are).
"""
import json
import os
import struct

STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
GREY_256 = [(i, i, i) for i in range(256)]


class BitmapError(Exception):
    pass


class Bitmap:
    def __init__(self, ident, name, width, height, bits_per_pixel):
        self.id = ident
        self.name = name
        self.width = width
        self.height = height
        self.bits_per_pixel = bits_per_pixel
        self.pixels = []  # rows from the top, each a list of (r, g, b)
        self.palette = None  # the colour table of an indexed bitmap


def parse_colour(value, colours, where):
    if isinstance(value, str) and value in colours:
        value = colours[value]
    if not (isinstance(value, str) and len(value) == 7 and value[0] == "#"):
        raise BitmapError("%s: %r is neither #RRGGBB nor a named colour" % (where, value))
    try:
        return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    except ValueError:
        raise BitmapError("%s: %r is not a colour" % (where, value))


class Canvas:
    """Pixels being drawn; points outside are ignored, so shapes may reach past an edge."""

    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def fill(self, x, y, w, h, colour):
        for row in range(max(y, 0), min(y + h, self.height)):
            for column in range(max(x, 0), min(x + w, self.width)):
                self.rows[row][column] = colour


def blend(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def draw_line(canvas, x0, y0, x1, y1, colour, thickness):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    error = dx + dy
    reach = thickness // 2
    while True:
        canvas.fill(x0 - reach, y0 - reach, thickness, thickness, colour)
        if (x0, y0) == (x1, y1):
            return
        doubled = 2 * error
        if doubled >= dy:
            error += dy
            x0 += sx
        if doubled <= dx:
            error += dx
            y0 += sy


def inside_polygon(points, px, py):
    inside = False
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[i - 1]
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def draw_text(canvas, shape, fonts, colour, offset, where):
    font = fonts.get(shape["font"])
    if font is None:
        raise BitmapError("%s: unknown font %r" % (where, shape["font"]))
    scale = shape.get("scale", 1)
    x, y = shape["at"][0] + offset[0], shape["at"][1] + offset[1]
    for character in shape["text"]:
        glyph = font["glyphs"].get(character)
        if glyph is None:
            raise BitmapError("%s: font %s has no glyph for %r" % (where, shape["font"],
                                                                   character))
        for row, line in enumerate(glyph):
            for column, mark in enumerate(line):
                if mark == "#":
                    canvas.fill(x + column * scale, y + row * scale, scale, scale, colour)
        x += (font["width"] + font.get("spacing", 1)) * scale


def draw_shapes(canvas, shapes, colours, fonts, offset, where):
    ox, oy = offset
    for index, shape in enumerate(shapes):
        here = "%s shape %d" % (where, index + 1)
        if "group" in shape:
            draw_shapes(canvas, shape["shapes"], colours, fonts,
                        (ox + shape["group"][0], oy + shape["group"][1]), here)
            continue
        if "gradient" in shape:
            x, y, w, h = shape["gradient"]
            start = parse_colour(shape["from"], colours, here)
            end = parse_colour(shape["to"], colours, here)
            vertical = shape.get("direction", "vertical") == "vertical"
            steps = max((h if vertical else w) - 1, 1)
            for step in range(h if vertical else w):
                colour = blend(start, end, step / steps)
                if vertical:
                    canvas.fill(x + ox, y + oy + step, w, 1, colour)
                else:
                    canvas.fill(x + ox + step, y + oy, 1, h, colour)
            continue
        colour = parse_colour(shape.get("colour"), colours, here)
        if "rect" in shape:
            x, y, w, h = shape["rect"]
            canvas.fill(x + ox, y + oy, w, h, colour)
        elif "frame" in shape:
            x, y, w, h = shape["frame"]
            t = shape.get("thickness", 1)
            canvas.fill(x + ox, y + oy, w, t, colour)
            canvas.fill(x + ox, y + oy + h - t, w, t, colour)
            canvas.fill(x + ox, y + oy, t, h, colour)
            canvas.fill(x + ox + w - t, y + oy, t, h, colour)
        elif "line" in shape:
            x0, y0, x1, y1 = shape["line"]
            draw_line(canvas, x0 + ox, y0 + oy, x1 + ox, y1 + oy, colour,
                      shape.get("thickness", 1))
        elif "ellipse" in shape:
            cx, cy, rx, ry = shape["ellipse"]
            hole = shape.get("hole")
            for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
                for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                    if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 > 1.0:
                        continue
                    if hole and ((x - cx) / hole[0]) ** 2 + ((y - cy) / hole[1]) ** 2 < 1.0:
                        continue
                    canvas.put(x + ox, y + oy, colour)
        elif "polygon" in shape:
            points = [(px + ox, py + oy) for px, py in shape["polygon"]]
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            for y in range(int(min(ys)), int(max(ys)) + 1):
                for x in range(int(min(xs)), int(max(xs)) + 1):
                    if inside_polygon(points, x + 0.5, y + 0.5):
                        canvas.put(x, y, colour)
            if "outline" in shape:
                edge = parse_colour(shape["outline"], colours, here)
                for i, (x0, y0) in enumerate(points):
                    x1, y1 = points[i - 1]
                    draw_line(canvas, x0, y0, x1, y1, edge, 1)
        elif "text" in shape:
            draw_text(canvas, shape, fonts, colour, offset, here)
        else:
            raise BitmapError("%s: unknown shape %s" % (here, sorted(shape)))


def grey_level(colour, low, high):
    luminance = (299 * colour[0] + 587 * colour[1] + 114 * colour[2]) / 1000
    level = int(round(low + (high - low) * luminance / 255))
    return (level, level, level)


def derive(source, entry, colours, where):
    x0, y0 = entry.get("crop", [0, 0])
    rows = [row[x0:] for row in source.pixels[y0:]]
    replace = {parse_colour(old, colours, where): parse_colour(new, colours, where)
               for old, new in entry.get("replace", {}).items()}
    grey = entry.get("grey")
    result = []
    for row in rows:
        line = []
        for colour in row:
            if colour in replace:
                line.append(replace[colour])
            elif grey:
                line.append(grey_level(colour, grey[0], grey[1]))
            else:
                line.append(colour)
        result.append(line)
    return result


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def choose_palette(bitmap, kind, where):
    if bitmap.bits_per_pixel > 8:
        return None
    size = 1 << bitmap.bits_per_pixel
    if kind == "standard16":
        palette = STANDARD_16
    elif kind == "grey256":
        palette = GREY_256
    elif kind == "used":
        palette = []
        for row in bitmap.pixels:
            for colour in row:
                if colour not in palette:
                    palette.append(colour)
        palette = palette + [(0, 0, 0)] * max(size - len(palette), 0)
    else:
        raise BitmapError("%s: unknown palette %r" % (where, kind))
    if len(palette) > size:
        raise BitmapError("%s: %d colours do not fit %d bits per pixel"
                          % (where, len(palette), bitmap.bits_per_pixel))
    return palette


def pixel_indices(bitmap):
    """Each pixel's colour-table index; a colour missing from the table takes the nearest."""
    lookup = {colour: i for i, colour in reversed(list(enumerate(bitmap.palette)))}
    indices = []
    for row in bitmap.pixels:
        line = []
        for colour in row:
            if colour not in lookup:
                lookup[colour] = nearest(bitmap.palette, colour)
            line.append(lookup[colour])
        indices.append(line)
    return indices


def row_bytes(bitmap, row, indices):
    bpp = bitmap.bits_per_pixel
    if bpp == 24:
        data = b"".join(bytes((b, g, r)) for r, g, b in bitmap.pixels[row])
    elif bpp == 32:
        data = b"".join(bytes((b, g, r, 0)) for r, g, b in bitmap.pixels[row])
    elif bpp == 8:
        data = bytes(indices[row])
    elif bpp == 4:
        line = indices[row] + [0] * (len(indices[row]) % 2)
        data = bytes((line[i] << 4) | line[i + 1] for i in range(0, len(line), 2))
    else:
        raise BitmapError("bitmap %d: %d bits per pixel is not supported" % (bitmap.id, bpp))
    return data + b"\0" * (-len(data) % 4)


def packed_dib(bitmap):
    """BITMAPINFOHEADER, colour table and rows bottom-up: what RT_BITMAP holds."""
    indices = pixel_indices(bitmap) if bitmap.palette else None
    rows = b"".join(row_bytes(bitmap, row, indices) for row in reversed(range(bitmap.height)))
    colours = len(bitmap.palette) if bitmap.palette else 0
    header = struct.pack("<IiiHHIIiiII", 40, bitmap.width, bitmap.height, 1,
                         bitmap.bits_per_pixel, 0, len(rows), 2835, 2835, colours, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in (bitmap.palette or []))
    return header + table + rows


def check(bitmap, entry, colours, where):
    if len(bitmap.pixels) != bitmap.height or any(len(r) != bitmap.width for r in bitmap.pixels):
        raise BitmapError("%s: the picture is not %d x %d" % (where, bitmap.width,
                                                             bitmap.height))
    if "mask" in entry:
        # A toolbar reads its mask colour from the first three bytes of the pixel data.
        mask = parse_colour(entry["mask"], colours, where)
        if bitmap.pixels[-1][0] != mask:
            raise BitmapError("%s: the bottom-left pixel is not the mask colour" % where)
        first = packed_dib(bitmap)[40 + 4 * len(bitmap.palette or []):][:3]
        if (first[2], first[1], first[0]) != mask:
            raise BitmapError("%s: the first three bytes of the pixels do not read as the mask "
                              "colour" % where)
    for x0, y0, x1, y1 in entry.get("plain", []):
        region = {bitmap.pixels[y][x] for y in range(y0, y1) for x in range(x0, x1)}
        if len(region) != 1:
            raise BitmapError("%s: the region %d,%d-%d,%d is not plain" % (where, x0, y0, x1,
                                                                          y1))


def read_bitmaps(folder):
    path = os.path.join(folder, "bitmaps.json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        description = json.load(f)
    colours = description.get("colours", {})
    fonts = description.get("fonts", {})
    bitmaps = []
    by_name = {}
    for entry in description["bitmaps"]:
        where = "bitmaps.json %s" % entry.get("id")
        bitmap = Bitmap(entry["id"], entry["name"], entry["width"], entry["height"],
                        entry["bitsPerPixel"])
        if "from" in entry:
            if entry["from"] not in by_name:
                raise BitmapError("%s: %r is not described before it" % (where, entry["from"]))
            bitmap.pixels = derive(by_name[entry["from"]], entry, colours, where)
            bitmap.pixels = [row[:bitmap.width] for row in bitmap.pixels[:bitmap.height]]
        else:
            canvas = Canvas(bitmap.width, bitmap.height,
                            parse_colour(entry["background"], colours, where))
            draw_shapes(canvas, entry.get("shapes", []), colours, fonts, (0, 0), where)
            bitmap.pixels = canvas.rows
        bitmap.palette = choose_palette(bitmap, entry.get("palette", "used"), where)
        check(bitmap, entry, colours, where)
        bitmaps.append(bitmap)
        by_name[bitmap.name] = bitmap
    if len({b.id for b in bitmaps}) != len(bitmaps):
        raise BitmapError("bitmaps.json: an identifier appears twice")
    return bitmaps


def bitmap_file_name(bitmap):
    return "bitmap%d.bmp" % bitmap.id


def bitmap_cpp(bitmaps):
    """The bitmaps' bytes and FindBitmap, for EmbeddedResources.cpp (inside zr::resources)."""
    lines = ["namespace {", ""]
    for bitmap in bitmaps:
        data = packed_dib(bitmap)
        lines.append("// %s, %d x %d, %d bits per pixel." % (bitmap.name, bitmap.width,
                                                            bitmap.height, bitmap.bits_per_pixel))
        lines.append("constexpr std::uint8_t kBitmap%d[] = {" % bitmap.id)
        for start in range(0, len(data), 32):
            lines.append(",".join(str(byte) for byte in data[start:start + 32]) + ",")
        lines += ["};", ""]
    lines += ["struct BitmapEntry {", "    std::uint32_t id;",
              "    std::span<const std::uint8_t> bytes;", "};", "",
              "constexpr BitmapEntry kBitmaps[] = {"]
    for bitmap in bitmaps:
        lines.append("    {%d, std::span<const std::uint8_t>(kBitmap%d)}," % (bitmap.id,
                                                                             bitmap.id))
    if not bitmaps:
        lines.append("    {0, {}},")
    lines += ["};", "", "}  // namespace", "",
              "std::optional<std::span<const std::uint8_t>> FindBitmap(std::uint32_t id) {",
              "    for (const BitmapEntry& entry : kBitmaps) {",
              "        if (entry.id == id && !entry.bytes.empty()) {",
              "            return entry.bytes;", "        }", "    }",
              "    return std::nullopt;", "}", ""]
    return lines


def write_bitmap_files(bitmaps, output):
    os.makedirs(output, exist_ok=True)
    for bitmap in bitmaps:
        dib = packed_dib(bitmap)
        offset = 14 + 40 + 4 * len(bitmap.palette or [])
        data = struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, offset) + dib
        path = os.path.join(output, bitmap_file_name(bitmap))
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        with open(path, "wb") as f:
            f.write(data)


def rc_bitmap_lines(bitmaps):
    lines = ['%d BITMAP "%s"' % (b.id, bitmap_file_name(b)) for b in bitmaps]
    return lines + [""] if lines else []
