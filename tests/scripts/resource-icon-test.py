#!/usr/bin/env python3
"""scripts/resource_icon.py averages the drawing down to each size, keeps what no shape covers
transparent, and writes an .ico file Windows reads: one 32-bit image per size, largest first."""
import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
import resource_bitmaps  # noqa: E402
import resource_icon  # noqa: E402


def read(**fields):
    description = {"id": 128, "name": "IDR_ICON", "design": 4, "sizes": [4, 2],
                   "colours": {"ink": "#102030"},
                   "shapes": [{"rect": [0, 0, 2, 4], "colour": "ink"}]}
    description.update(fields)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "icon.json"), "w", encoding="utf-8") as f:
            json.dump(description, f)
        return resource_icon.read_icon(folder)


class Icon(unittest.TestCase):
    def test_averages_blocks_and_keeps_uncovered_pixels_transparent(self):
        icon = read(sizes=[4, 2, 1])
        self.assertEqual(icon["images"][4][0], (0x10, 0x20, 0x30, 255))
        self.assertEqual(icon["images"][4][3], (0, 0, 0, 0))
        self.assertEqual(icon["images"][2], [(0x10, 0x20, 0x30, 255), (0, 0, 0, 0)] * 2)
        # Half of the one block is covered: the colour of the covered part, half opaque.
        self.assertEqual(icon["images"][1], [(0x10, 0x20, 0x30, 128)])

    def test_refuses_a_size_that_does_not_divide_the_design(self):
        with self.assertRaises(resource_bitmaps.BitmapError):
            read(sizes=[3])

    def test_writes_a_directory_and_bottom_up_images_with_their_masks(self):
        data = resource_icon.icon_file(read(sizes=[2, 4]))
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 2))
        entries = [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]
        self.assertEqual([e[0] for e in entries], [4, 2])  # largest first
        for width, _, _, _, planes, bits, size, offset in entries:
            self.assertEqual((planes, bits), (1, 32))
            header = struct.unpack_from("<IiiHH", data, offset)
            self.assertEqual(header, (40, width, 2 * width, 1, 32))
            mask_row = ((width + 31) // 32) * 4
            self.assertEqual(size, 40 + 4 * width * width + mask_row * width)
        # The 4-pixel image: its bottom row is stored first, its left half ink (BGRA).
        _, _, _, _, _, _, _, offset = entries[0]
        self.assertEqual(data[offset + 40:offset + 48], bytes((0x30, 0x20, 0x10, 255)) * 2)
        self.assertEqual(data[offset + 48:offset + 56], bytes(8))
        # The mask marks the transparent right half: bits 0x30 of each row's first byte.
        mask = offset + 40 + 4 * 16
        self.assertEqual(data[mask], 0x30)


if __name__ == "__main__":
    unittest.main()
