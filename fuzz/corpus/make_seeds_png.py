#!/usr/bin/env python3
"""Writes the seed corpus of png_fuzzer: small PNG files of every colour
type, several depths, palettes with transparency, interlacing, the ancillary
chunks real files carry (text, compressed text, gamma, a profile), and a few
that are almost valid.

Run from anywhere: python3 fuzz/corpus/make_seeds_png.py
"""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep the corpus folder free of caches
from make_seeds_bitmap import HERE
from make_seeds_icon import png, png_chunk


def pixel_rows(width, height, channels, depth=8):
    """Ramps in every channel, packed big-endian at 8 or 16 bits."""
    rows = []
    for y in range(height):
        row = b''
        for x in range(width):
            for c in range(channels):
                value = (x * 37 + y * 59 + c * 83) % 256
                row += bytes([value]) if depth == 8 else struct.pack(
                    '>H', value * 257 ^ x)
        rows.append(row)
    return rows


def seeds():
    rgb = pixel_rows(6, 5, 3)
    yield 'rgb-8.png', png(6, 5, 2, 8, rgb)
    yield 'rgb-8-interlaced.png', png(6, 5, 2, 8, rgb, interlaced=True)
    yield 'rgb-16.png', png(3, 3, 2, 16, pixel_rows(3, 3, 3, 16))
    yield 'rgba-8-interlaced.png', png(9, 9, 6, 8, pixel_rows(9, 9, 4),
                                       interlaced=True)
    yield 'rgba-16.png', png(2, 2, 6, 16, pixel_rows(2, 2, 4, 16))
    yield 'grey-8.png', png(5, 3, 0, 8, pixel_rows(5, 3, 1))
    yield 'grey-1.png', png(12, 2, 0, 1, [bytes([0xA5, 0x30])] * 2)
    yield 'grey-4-trns.png', png(4, 2, 0, 4, [bytes([0x12, 0x3F])] * 2,
                                 png_chunk(b'tRNS', b'\x00\x03'))
    yield 'grey-alpha-16.png', png(2, 1, 4, 16, pixel_rows(2, 1, 2, 16))
    yield 'rgb-trns.png', png(2, 2, 2, 8, [bytes([1, 2, 3, 4, 5, 6])] * 2,
                              png_chunk(b'tRNS', b'\x00\x01\x00\x02\x00\x03'))
    palette = png_chunk(b'PLTE', bytes([255, 0, 0, 0, 255, 0, 0, 0, 255,
                                        9, 9, 9]))
    yield 'palette-2-trns.png', png(
        7, 2, 3, 2, [bytes([0x1B, 0xE4])] * 2,
        palette + png_chunk(b'tRNS', bytes([0, 128])))
    yield 'palette-8.png', png(4, 2, 3, 8, [bytes([0, 1, 2, 3])] * 2, palette)
    text = (png_chunk(b'tEXt', b'Comment\0seed') +
            png_chunk(b'zTXt', b'Comment\0\0' + zlib.compress(b'x' * 200)) +
            png_chunk(b'iTXt', b'Title\0\0\0en\0Titel\0seed') +
            png_chunk(b'gAMA', struct.pack('>I', 45455)) +
            png_chunk(b'iCCP', b'p\0\0' + zlib.compress(b'\0' * 128)))
    yield 'ancillary-chunks.png', png(3, 2, 2, 8, pixel_rows(3, 2, 3), text)
    yield 'cut-in-image-data.png', png(6, 5, 2, 8, rgb)[:70]
    whole = png(6, 5, 2, 8, rgb)
    yield 'without-end.png', whole[:-12]


if __name__ == '__main__':
    folder = os.path.join(HERE, 'png_fuzzer')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
