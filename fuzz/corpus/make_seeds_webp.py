#!/usr/bin/env python3
"""Writes the seed corpus of webp_fuzzer: small WebP files, lossy and
lossless, with and without alpha, an animation of three frames, and a few
that are almost valid. Needs cwebp, img2webp and webpmux (Debian: webp).

Run from anywhere: python3 fuzz/corpus/make_seeds_webp.py
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the corpus folder free of caches
from make_seeds_bitmap import HERE


def pam(width, height, shift=0, alpha=False):
    """Soft ramps as a PAM picture, with an alpha ramp when asked."""
    depth = 4 if alpha else 3
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels += bytes([(x * 255 // width + shift) % 256,
                             y * 255 // height, (x + y) * 4 % 256])
            if alpha:
                pixels.append((x * 16 + y * 32) % 256)
    header = ('P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\n'
              'ENDHDR\n' % (width, height, depth,
                            'RGB_ALPHA' if alpha else 'RGB'))
    return header.encode() + bytes(pixels)


def run(*command):
    subprocess.run(command, check=True, capture_output=True)


def seeds(work):
    def picture(name, *args, **kwargs):
        path = os.path.join(work, name + '.pam')
        with open(path, 'wb') as f:
            f.write(pam(*args, **kwargs))
        return path

    def encode(source, *switches):
        out = os.path.join(work, 'out.webp')
        run('cwebp', '-quiet', *switches, source, '-o', out)
        with open(out, 'rb') as f:
            return f.read()

    opaque = picture('opaque', 24, 16)
    alpha = picture('alpha', 24, 16, alpha=True)
    yield 'lossy.webp', encode(opaque, '-q', '60')
    yield 'lossy-alpha.webp', encode(alpha, '-q', '60')
    yield 'lossy-alpha-filtered.webp', encode(alpha, '-q', '40',
                                              '-alpha_filter', 'best',
                                              '-alpha_q', '50')
    yield 'lossless.webp', encode(opaque, '-lossless')
    yield 'lossless-alpha.webp', encode(alpha, '-lossless', '-exact')
    yield 'lossless-odd-size.webp', encode(picture('odd', 7, 3), '-lossless')

    frames = [picture('frame%d' % i, 16, 12, shift=i * 40, alpha=i == 1)
              for i in range(3)]
    animation = os.path.join(work, 'animation.webp')
    run('img2webp', '-loop', '0', '-d', '80', '-lossless', frames[0],
        '-lossy', frames[1], '-lossless', frames[2], '-o', animation)
    with open(animation, 'rb') as f:
        animated = f.read()
    yield 'animation.webp', animated

    with_metadata = os.path.join(work, 'metadata.webp')
    exif = os.path.join(work, 'exif')
    with open(exif, 'wb') as f:
        f.write(b'Exif\0\0MM\0*\0\0\0\x08\0\0')
    lossy = os.path.join(work, 'out.webp')
    with open(lossy, 'wb') as f:
        f.write(encode(alpha, '-q', '60'))
    run('webpmux', '-set', 'exif', exif, lossy, '-o', with_metadata)
    with open(with_metadata, 'rb') as f:
        yield 'extended-with-exif.webp', f.read()

    lossless = encode(opaque, '-lossless')
    yield 'lossless-cut-short.webp', lossless[:len(lossless) * 2 // 3]
    yield 'animation-cut-short.webp', animated[:len(animated) // 2]


if __name__ == '__main__':
    folder = os.path.join(HERE, 'webp_fuzzer')
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, data in seeds(work):
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
