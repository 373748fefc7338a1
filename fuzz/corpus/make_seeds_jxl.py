#!/usr/bin/env python3
"""Writes the seed corpus of jxl_fuzzer: small JPEG XL files as cjxl writes
them from PNG, GIF and JPEG pictures made here (lossless and lossy, grey,
alpha, an animation, a recompressed JPEG, the bare codestream and the
container), and one cut short. Needs cjxl (Debian:
libjxl-tools) and cjpeg (libjpeg-turbo-progs).

Run from anywhere: python3 fuzz/corpus/make_seeds_jxl.py
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the corpus folder free of caches
from make_seeds_bitmap import HERE
from make_seeds_gif import (TRAILER, LOOP, control, flat, image, pattern,
                            screen)
from make_seeds_icon import png
from make_seeds_jpeg import cjpeg, ppm

WIDTH, HEIGHT = 24, 16


def rows(channels):
    """Soft ramps, one a channel, the last running through every alpha."""
    return [bytes((x * 255 // WIDTH + y * 16 + c * 85) % 256
                  for x in range(WIDTH) for c in range(channels))
            for y in range(HEIGHT)]


def seeds(work):
    def cjxl(name, picture, suffix, *switches):
        source = os.path.join(work, name + suffix)
        out = os.path.join(work, name + '.jxl')
        with open(source, 'wb') as f:
            f.write(picture)
        subprocess.run(['cjxl', source, out, *switches], check=True,
                       capture_output=True)
        with open(out, 'rb') as f:
            return f.read()

    rgb = png(WIDTH, HEIGHT, 2, 8, rows(3))
    yield 'rgb-lossless', cjxl('lossless', rgb, '.png', '-d', '0')
    yield 'rgb-lossy', cjxl('lossy', rgb, '.png', '-d', '2')
    yield 'rgb-container', cjxl('container', rgb, '.png', '-d', '1',
                                '--container=1')
    yield 'rgb-progressive', cjxl('progressive', rgb, '.png', '-p')
    yield 'rgba-lossless', cjxl('rgba', png(WIDTH, HEIGHT, 6, 8, rows(4)),
                                '.png', '-d', '0')
    yield 'rgba-lossy', cjxl('rgba-lossy', png(WIDTH, HEIGHT, 6, 8, rows(4)),
                             '.png', '-d', '1')
    yield 'grey', cjxl('grey', png(WIDTH, HEIGHT, 0, 8, rows(1)), '.png',
                       '-d', '0')
    yield 'grey-alpha', cjxl('grey-alpha', png(WIDTH, HEIGHT, 4, 8, rows(2)),
                             '.png', '-d', '1')
    yield 'wide-16-bit', cjxl('wide', png(WIDTH, HEIGHT, 2, 16, rows(6)),
                              '.png', '-d', '0')
    gif = (screen(b'GIF89a', WIDTH, HEIGHT, 4) + LOOP + control(delay=10) +
           image(0, 0, WIDTH, HEIGHT, flat(pattern(WIDTH, HEIGHT, 4)), 2) +
           control(delay=10) +
           image(0, 0, WIDTH, HEIGHT, flat(pattern(WIDTH, HEIGHT, 3)), 2) +
           TRAILER)
    yield 'animation', cjxl('animation', gif, '.gif', '-d', '0')
    jpeg = cjpeg(ppm(WIDTH, HEIGHT), '-quality', '80')
    yield 'recompressed-jpeg', cjxl('jpeg', jpeg, '.jpg')
    lossless = cjxl('cut', rgb, '.png', '-d', '0')
    yield 'rgb-cut-short', lossless[:len(lossless) // 2]


if __name__ == '__main__':
    folder = os.path.join(HERE, 'jxl_fuzzer')
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, data in seeds(work):
            with open(os.path.join(folder, name + '.jxl'), 'wb') as f:
                f.write(data)
