#!/usr/bin/python3
"""Writes the small image files the decoder tests read; run it in this folder."""
import struct
import zlib

import gi

gi.require_version('GdkPixbuf', '2.0')
from gi.repository import GdkPixbuf, GLib  # noqa: E402


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, colour_type, rows):
    header = struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0)
    raw = b''.join(b'\x00' + row for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw))
            + chunk(b'IEND', b''))


def ico_32bit(width, height, bgra_rows_top_down):
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(reversed(bgra_rows_top_down))
    mask_row = ((width + 31) // 32) * 4
    image = info + pixels + b'\x00' * mask_row * height
    entry = struct.pack('<BBBBHHII', width, height, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def bmp_24bit(width, height, bgr_rows_top_down):
    stride = (width * 3 + 3) // 4 * 4
    pixels = b''.join(row.ljust(stride, b'\x00') for row in reversed(bgr_rows_top_down))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + 40 + len(pixels), 0, 0, 54) + info + pixels


files = {
    'rgba.png': png(2, 1, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128])]),
    'rgb.png': png(1, 1, 2, [bytes([10, 20, 30])]),
    'icon.ico': ico_32bit(2, 1, [bytes([255, 0, 0, 255, 0, 0, 255, 64])]),
    'pixel.bmp': bmp_24bit(1, 1, [bytes([30, 20, 10])]),
    # A 1x1 GIF whose one pixel is colour 0 of its table, red.
    'red.gif': bytes.fromhex('47494638396101000100800000' + 'ff0000000000'
                             + '2c00000000010001000002024401003b'),
    # Headers that announce more pixels than the limit, each side or in all.
    'too_wide.png': png(100000, 1, 6, [b'\x00' * 8]),
    'too_many_pixels.png': png(16384, 1025, 0, [b'\x00']),
    'truncated.png': png(2, 1, 6, [bytes(8)])[:40],
}
for name, data in files.items():
    with open(name, 'wb') as out:
        out.write(data)

blue = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, False, 8, 8, 8)
blue.fill(0x0000ffff)
blue.savev('blue.jpg', 'jpeg', ['quality'], ['95'])
