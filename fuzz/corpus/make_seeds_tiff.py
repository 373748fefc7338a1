#!/usr/bin/env python3
"""Writes the seed corpus of tiff_fuzzer: small TIFF files of each common
photometric interpretation, depth, compression and layout (strips, tiles,
planes apart, BigTIFF), and a few that are almost valid. Needs raw2tiff,
tiffcp, tiffdither, tiffmedian and tiffset (Debian: libtiff-tools).

Run from anywhere: python3 fuzz/corpus/make_seeds_tiff.py
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the corpus folder free of caches
from make_seeds_bitmap import HERE

WIDTH, HEIGHT = 24, 16


def samples(bands, wide=False):
    """Soft ramps, one a band, as raw interleaved samples."""
    out = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            for band in range(bands):
                value = (x * 255 // WIDTH + y * 16 + band * 85) % 256
                out += struct.pack('<H', value * 257) if wide else bytes(
                    [value])
    return bytes(out)


def run(*command):
    subprocess.run(command, check=True, capture_output=True)


def seeds(work):
    def path(name):
        return os.path.join(work, name)

    def raw(name, bands, photometric, *switches, wide=False):
        source = path(name + '.raw')
        with open(source, 'wb') as f:
            f.write(samples(bands, wide))
        out = path(name + '.tif')
        run('raw2tiff', '-w', str(WIDTH), '-l', str(HEIGHT), '-b', str(bands),
            '-p', photometric, '-d', 'short' if wide else 'byte',
            *switches, source, out)
        return out

    def copy(source, name, *switches):
        out = path(name + '.tif')
        run('tiffcp', *switches, source, out)
        return out

    def read(file):
        with open(file, 'rb') as f:
            return f.read()

    rgb = raw('rgb', 3, 'rgb', '-r', '4', '-c', 'none')
    yield 'rgb-strips', read(rgb)
    yield 'rgb-lzw-predictor', read(copy(rgb, 'lzw', '-c', 'lzw:2'))
    yield 'rgb-deflate-tiles', read(copy(rgb, 'tiles', '-c', 'zip', '-t',
                                         '-w', '16', '-l', '16'))
    yield 'rgb-packbits-planes-apart', read(copy(rgb, 'planes', '-c',
                                                 'packbits', '-p', 'separate'))
    yield 'rgb-jpeg-ycbcr', read(copy(rgb, 'jpeg', '-c', 'jpeg:50', '-r',
                                      '16'))
    yield 'rgb-bigtiff', read(copy(rgb, 'big', '-8'))
    yield 'rgb-16-bit', read(raw('wide', 3, 'rgb', wide=True))
    yield 'grey', read(raw('grey', 1, 'minisblack'))
    yield 'cmyk', read(raw('cmyk', 4, 'cmyk', '-c', 'lzw'))
    palette = path('palette.tif')
    run('tiffmedian', '-C', '16', rgb, palette)
    yield 'palette', read(palette)
    bilevel = path('bilevel.tif')
    run('tiffdither', '-c', 'g4', raw('dither', 1, 'minisblack'), bilevel)
    yield 'bilevel-g4', read(bilevel)
    yield 'white-is-zero', read(raw('white', 1, 'miniswhite', '-c', 'zip'))
    turned = copy(rgb, 'turned')
    run('tiffset', '-s', '274', '3', turned)
    yield 'orientation-3', read(turned)
    alpha = raw('alpha', 4, 'rgb')
    run('tiffset', '-s', '338', '1', '2', alpha)
    yield 'rgb-unassociated-alpha', read(alpha)
    yield 'rgb-cut-short', read(copy(rgb, 'cut', '-c', 'lzw'))[:300]


if __name__ == '__main__':
    folder = os.path.join(HERE, 'tiff_fuzzer')
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, data in seeds(work):
            with open(os.path.join(folder, name + '.tif'), 'wb') as f:
                f.write(data)
