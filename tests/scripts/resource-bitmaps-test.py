#!/usr/bin/env python3
"""scripts/resource_bitmaps.py draws what a description says, stores rows as Windows expects
them, and refuses a description that breaks one of its promises."""
import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
import resource_bitmaps  # noqa: E402


def read(description):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "bitmaps.json"), "w", encoding="utf-8") as f:
            json.dump(description, f)
        return resource_bitmaps.read_bitmaps(folder)


def bitmap(**fields):
    entry = {"id": 1, "name": "IDB_ONE", "width": 4, "height": 3, "bitsPerPixel": 24,
             "background": "#000000"}
    entry.update(fields)
    return entry


class Drawing(unittest.TestCase):
    def test_shapes_land_where_they_are_described_and_later_ones_cover_earlier_ones(self):
        [drawn] = read({"colours": {"red": "#FF0000"}, "bitmaps": [bitmap(shapes=[
            {"rect": [0, 0, 2, 2], "colour": "red"},
            {"group": [1, 1], "shapes": [{"rect": [0, 0, 1, 1], "colour": "#00FF00"}]},
            {"line": [3, 0, 3, 2], "colour": "#0000FF"}])]})
        self.assertEqual(drawn.pixels[0][:2], [(255, 0, 0), (255, 0, 0)])
        self.assertEqual(drawn.pixels[1][1], (0, 255, 0))
        self.assertEqual([row[3] for row in drawn.pixels], [(0, 0, 255)] * 3)
        self.assertEqual(drawn.pixels[2][0], (0, 0, 0))

    def test_rows_are_stored_bottom_up_in_blue_green_red_padded_to_four_bytes(self):
        [drawn] = read({"bitmaps": [bitmap(width=3, height=2, shapes=[
            {"rect": [0, 1, 1, 1], "colour": "#102030"}])]})
        dib = resource_bitmaps.packed_dib(drawn)
        width, height, planes, bits = struct.unpack_from("<iiHH", dib, 4)
        self.assertEqual((width, height, planes, bits), (3, 2, 1, 24))
        rows = dib[40:]
        self.assertEqual(len(rows), 2 * 12)  # 9 bytes of pixels, 3 of padding per row
        self.assertEqual(rows[:3], bytes((0x30, 0x20, 0x10)))  # the bottom-left pixel first

    def test_indexed_bitmaps_pack_their_colour_table_and_nibbles(self):
        [drawn] = read({"bitmaps": [bitmap(width=3, height=1, bitsPerPixel=4,
                                           palette="standard16", shapes=[
                                               {"rect": [1, 0, 1, 1], "colour": "#FFFFFF"}])]})
        dib = resource_bitmaps.packed_dib(drawn)
        self.assertEqual(struct.unpack_from("<I", dib, 32)[0], 16)
        self.assertEqual(dib[40 + 64:40 + 64 + 2], bytes((0x0F, 0x00)))  # black, white, black

    def test_derived_bitmaps_crop_replace_and_turn_grey(self):
        [_, derived] = read({"bitmaps": [
            bitmap(shapes=[{"rect": [1, 1, 1, 1], "colour": "#FFFFFF"}]),
            {"id": 2, "name": "IDB_TWO", "width": 3, "height": 2, "bitsPerPixel": 8,
             "palette": "grey256", "from": "IDB_ONE", "crop": [1, 1],
             "replace": {"#000000": "#C0C0C0"}, "grey": [64, 176]}]})
        self.assertEqual(derived.pixels[0], [(176, 176, 176), (192, 192, 192), (192, 192, 192)])


class Refusals(unittest.TestCase):
    def refused(self, description, words):
        with self.assertRaises(resource_bitmaps.BitmapError) as caught:
            read(description)
        self.assertIn(words, str(caught.exception))

    def test_unknown_colours_shapes_and_sources(self):
        self.refused({"bitmaps": [bitmap(background="teal")]}, "named colour")
        self.refused({"bitmaps": [bitmap(shapes=[{"star": [1, 1], "colour": "#000000"}])]},
                     "unknown shape")
        self.refused({"bitmaps": [bitmap(**{"from": "IDB_LATER"})]}, "not described before")

    def test_more_colours_than_the_depth_holds(self):
        shapes = [{"rect": [i % 4, i // 4, 1, 1], "colour": "#%02X0000" % (i * 10)}
                  for i in range(12)]
        self.refused({"bitmaps": [bitmap(bitsPerPixel=1, shapes=shapes)]}, "do not fit")

    def test_a_mask_that_the_toolbar_could_not_read(self):
        self.refused({"bitmaps": [bitmap(mask="#FF00FF")]}, "bottom-left pixel")
        # An indexed bitmap whose first pixels' indices do not spell the mask colour.
        self.refused({"bitmaps": [bitmap(bitsPerPixel=8, background="#FF00FF",
                                         mask="#FF00FF")]}, "first three bytes")

    def test_a_region_promised_plain_that_is_not(self):
        self.refused({"bitmaps": [bitmap(plain=[[0, 0, 4, 3]], shapes=[
            {"rect": [2, 2, 1, 1], "colour": "#FFFFFF"}])]}, "not plain")


if __name__ == "__main__":
    unittest.main()
