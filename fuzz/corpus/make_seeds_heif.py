#!/usr/bin/env python3
"""Writes the seed corpus of heif_fuzzer and the HEIF files every decoder
must refuse (tests/crashers/heif-*.heic).

The seeds are small files as heif-enc and avifenc write them from pictures
made here (HEIC, lossless and lossy AVIF, 10 and 12 bits, alpha, a 2 x 2
grid AVIF, rotation and mirroring, an Exif item) and, assembled here from
the coded images of such files, grid HEICs of 2 x 2, 3 x 2 and 8 x 5
tiles and an overlay. The refused files are assembled the same way: an
overlay whose second image lies partly outside the canvas (libheif 1.15
composes it beyond its buffers), a grid whose tile is an overlay, a file
whose primary item is not there, an Exif item whose header offset points
beyond it (heif-convert reads past it and crashes), an image whose ispe is
beyond the limits, and two decompression bombs whose ispe says 64 x 64
while the coded image is far larger: an HEIC whose sequence parameter set
is rewritten to 16384 x 16384, and an AVIF of 8192 x 8192 whose ispe is
rewritten (these two are seeds as well).
Needs heif-enc (Debian: libheif-examples), avifenc (libavif-bin) and cjpeg
(libjpeg-turbo-progs).

Run from anywhere: python3 fuzz/corpus/make_seeds_heif.py
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the corpus folder free of caches
from make_seeds_bitmap import HERE
from make_seeds_icon import png
from make_seeds_jpeg import cjpeg, ppm

CRASHERS = os.path.join(HERE, '..', '..', 'tests', 'crashers')
WIDTH, HEIGHT = 32, 24


def rows(width, height, channels):
    """Soft ramps, one a channel, the last running through every alpha."""
    return [bytes((x * 255 // width + y * 9 + c * 85) % 256
                  for x in range(width) for c in range(channels))
            for y in range(height)]


def box(kind, body):
    return struct.pack('>I', 8 + len(body)) + kind + body


def full_box(kind, version, flags, body):
    return box(kind, struct.pack('>I', version << 24 | flags) + body)


def children(data, start, end):
    while start + 8 <= end:
        size, kind = struct.unpack('>I4s', data[start:start + 8])
        yield kind, start + 8, start + size
        start += size


def child(data, start, end, kind):
    for found, body, stop in children(data, start, end):
        if found == kind:
            return body, stop
    return None


def ispe(width, height):
    return full_box(b'ispe', 0, 0, struct.pack('>II', width, height))


class Item:
    def __init__(self, kind, data=b'', properties=(), hidden=False,
                 in_idat=False):
        self.kind = kind
        self.data = data
        self.properties = list(properties)
        self.hidden = hidden
        self.in_idat = in_idat


def read(data):
    """The items of a file by id, its references as (kind, from, [to]) and
    its primary item's id, for files as libheif writes them."""
    meta = child(data, 0, len(data), b'meta')
    start, end = meta[0] + 4, meta[1]
    body, _ = child(data, start, end, b'pitm')
    primary = struct.unpack('>H', data[body + 4:body + 6])[0]
    items = {}
    body, stop = child(data, start, end, b'iinf')
    first = body + 4 + (2 if data[body] == 0 else 4)
    for _, infe, _ in children(data, first, stop):
        flags, item_id = struct.unpack('>IH', data[infe:infe + 6])
        items[item_id] = Item(data[infe + 8:infe + 12], hidden=bool(flags & 1))
    idat = child(data, start, end, b'idat')
    body, _ = child(data, start, end, b'iloc')
    version, sizes = data[body], data[body + 4:body + 6]
    at = body + 6

    def number(size):
        nonlocal at
        at += size
        return int.from_bytes(data[at - size:at], 'big')
    for _ in range(number(2)):
        item = items[number(2)]
        item.in_idat = version > 0 and number(2) & 15 == 1
        number(2)
        base = number(sizes[1] >> 4) + (idat[0] if item.in_idat else 0)
        for _ in range(number(2)):
            offset = base + number(sizes[0] >> 4)
            item.data += data[offset:offset + number(sizes[0] & 15)]
    iprp = child(data, start, end, b'iprp')
    ipco = child(data, iprp[0], iprp[1], b'ipco')
    properties = [data[body - 8:stop]
                  for _, body, stop in children(data, ipco[0], ipco[1])]
    body, _ = child(data, iprp[0], iprp[1], b'ipma')
    wide = data[body + 3] & 1
    at = body + 8
    for _ in range(struct.unpack('>I', data[body + 4:body + 8])[0]):
        item = items[number(2)]
        for _ in range(number(1)):
            index = number(2 if wide else 1) & (0x7FFF if wide else 0x7F)
            item.properties.append(properties[index - 1])
    references = []
    iref = child(data, start, end, b'iref')
    if iref:
        for kind, body, _ in children(data, iref[0] + 4, iref[1]):
            at = body
            source, count = number(2), number(2)
            references.append((kind, source, [number(2) for _ in range(count)]))
    return items, references, primary


def write(items, references, primary, brands=(b'heic', b'mif1', b'heic')):
    """A HEIF file of the items: derived images' data in idat, the coded
    images' and metadata in mdat."""
    properties = []
    for item in items.values():
        properties += [p for p in item.properties if p not in properties]
    infe = b''.join(full_box(b'infe', 2, 1 if item.hidden else 0,
                             struct.pack('>HH', item_id, 0) + item.kind +
                             b'\0')
                    for item_id, item in items.items())
    ipma = b''.join(struct.pack('>HB', item_id, len(item.properties)) +
                    bytes(properties.index(p) + 1 for p in item.properties)
                    for item_id, item in items.items())
    iref = b''.join(box(kind, struct.pack('>HH', source, len(targets)) +
                        b''.join(struct.pack('>H', t) for t in targets))
                    for kind, source, targets in references)
    idat = b''.join(item.data for item in items.values() if item.in_idat)

    def meta(mdat_start):
        entries = b''
        at = {True: 0, False: mdat_start}
        for item_id, item in items.items():
            entries += struct.pack('>HHHHII', item_id, int(item.in_idat), 0, 1,
                                   at[item.in_idat], len(item.data))
            at[item.in_idat] += len(item.data)
        body = (full_box(b'hdlr', 0, 0, b'\0' * 4 + b'pict' + b'\0' * 13) +
                full_box(b'pitm', 0, 0, struct.pack('>H', primary)) +
                full_box(b'iloc', 1, 0, b'\x44\x00' +
                         struct.pack('>H', len(items)) + entries) +
                full_box(b'iinf', 0, 0, struct.pack('>H', len(items)) + infe) +
                box(b'iprp', box(b'ipco', b''.join(properties)) +
                    full_box(b'ipma', 0, 0,
                             struct.pack('>I', len(items)) + ipma)) +
                (full_box(b'iref', 0, 0, iref) if iref else b'') +
                (box(b'idat', idat) if idat else b''))
        return full_box(b'meta', 0, 0, body)
    ftyp = box(b'ftyp', brands[0] + b'\0\0\0\0' + b''.join(brands[1:]))
    mdat = b''.join(item.data for item in items.values() if not item.in_idat)
    return (ftyp + meta(len(ftyp) + len(meta(0)) + 8) + box(b'mdat', mdat))


def coded_tile(encoded):
    """The coded image of a file heif-enc wrote: its hvc1 or av01 item."""
    items, _, _ = read(encoded)
    return next(item for item in items.values()
                if item.kind in (b'hvc1', b'av01'))


def grid(tiles, columns, rows_, width, height):
    """A grid of the coded tiles in reading order, the last used for the
    rest of the columns x rows."""
    data = struct.pack('>BBBBHH', 0, 0, rows_ - 1, columns - 1, width, height)
    items = {1: Item(b'grid', data, [ispe(width, height)], in_idat=True)}
    for i in range(columns * rows_):
        tile = tiles[min(i, len(tiles) - 1)]
        items[i + 2] = Item(tile.kind, tile.data, tile.properties, hidden=True)
    return items, [(b'dimg', 1, list(range(2, columns * rows_ + 2)))]


def overlay(tile, width, height, offsets):
    """An overlay of one coded tile at each offset on a red canvas."""
    data = (struct.pack('>BB4HHH', 0, 0, 65535, 0, 0, 65535, width, height) +
            b''.join(struct.pack('>hh', x, y) for x, y in offsets))
    items = {1: Item(b'iovl', data, [ispe(width, height)], in_idat=True),
             2: Item(tile.kind, tile.data, tile.properties, hidden=True)}
    return items, [(b'dimg', 1, [2] * len(offsets))]


def with_exif(jpeg):
    """The JPEG with an Exif segment that says orientation 1."""
    tiff = (b'II*\0' + struct.pack('<IH', 8, 1) +
            struct.pack('<HHII', 0x112, 3, 1, 1) + struct.pack('<I', 0))
    payload = b'Exif\0\0' + tiff
    return jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + \
        payload + jpeg[2:]


class Bits:
    """A string of bits, read most significant first and written back."""

    def __init__(self, data=b''):
        self.bits = ''.join(format(byte, '08b') for byte in data)
        self.at = 0

    def read(self, count):
        self.at += count
        return int(self.bits[self.at - count:self.at] or '0', 2)

    def exp_golomb(self):
        zeros = 0
        while self.read(1) == 0:
            zeros += 1
        return (1 << zeros) - 1 + self.read(zeros)

    def bytes(self, bits):
        bits += '0' * (-len(bits) % 8)
        return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def exp_golomb(value):
    code = format(value + 1, 'b')
    return '0' * (len(code) - 1) + code


def without_emulation_prevention(payload):
    out, zeros = bytearray(), 0
    for byte in payload:
        if zeros >= 2 and byte == 3:
            zeros = 0
            continue
        zeros = zeros + 1 if byte == 0 else 0
        out.append(byte)
    return bytes(out)


def with_emulation_prevention(payload):
    out, zeros = bytearray(), 0
    for byte in payload:
        if zeros >= 2 and byte <= 3:
            out.append(3)
            zeros = 0
        zeros = zeros + 1 if byte == 0 else 0
        out.append(byte)
    return bytes(out)


def sps_of_size(nal, width, height):
    """The sequence parameter set NAL unit with its picture size changed
    (its profile_tier_level without sub-layers, as x265 writes it)."""
    sps = Bits(without_emulation_prevention(nal[2:]))
    sps.read(4)
    assert sps.read(3) == 0, 'sub-layers'
    sps.read(1 + 96)
    sps.exp_golomb()
    if sps.exp_golomb() == 3:
        sps.read(1)
    start = sps.at
    sps.exp_golomb()
    sps.exp_golomb()
    bits = (sps.bits[:start] + exp_golomb(width) + exp_golomb(height) +
            sps.bits[sps.at:].rstrip('0'))
    return nal[:2] + with_emulation_prevention(sps.bytes(bits))


def hevc_coded_size_bomb(tile, width, height):
    """The hvc1 item with the sequence parameter set in its hvcC property
    saying its pictures are width x height."""
    hvcc = next(p for p in tile.properties if p[4:8] == b'hvcC')
    body = bytearray(hvcc[8:31])
    at = 31
    for _ in range(hvcc[30]):
        count = struct.unpack('>H', hvcc[at + 1:at + 3])[0]
        body += hvcc[at:at + 3]
        at += 3
        for _ in range(count):
            size = struct.unpack('>H', hvcc[at:at + 2])[0]
            nal = hvcc[at + 2:at + 2 + size]
            if nal[0] >> 1 & 63 == 33:
                nal = sps_of_size(nal, width, height)
            body += struct.pack('>H', len(nal)) + nal
            at += 2 + size
    tile.properties = [box(b'hvcC', bytes(body)) if p is hvcc else p
                       for p in tile.properties]


def files(work):
    def encode(name, picture, suffix, tool, *switches):
        source = os.path.join(work, name + suffix)
        out = os.path.join(work, name + ('.avif' if tool == 'avifenc'
                                         else '.heic'))
        with open(source, 'wb') as f:
            f.write(picture)
        command = [tool, *switches, source, '-o', out]
        if tool == 'avifenc':
            command = [tool, *switches, source, out]
        subprocess.run(command, check=True, capture_output=True)
        with open(out, 'rb') as f:
            return f.read()

    rgb = png(WIDTH, HEIGHT, 2, 8, rows(WIDTH, HEIGHT, 3))
    rgba = png(WIDTH, HEIGHT, 6, 8, rows(WIDTH, HEIGHT, 4))
    heic = encode('photo', rgb, '.png', 'heif-enc', '-q', '50')
    yield 'seed', 'photo.heic', heic
    yield 'seed', 'alpha.heic', encode('alpha', rgba, '.png', 'heif-enc',
                                       '-q', '50')
    yield 'seed', 'lossless.avif', encode(
        'lossless', rgb, '.png', 'heif-enc', '-A', '-L', '-p', 'chroma=444',
        '--matrix_coefficients=0')
    yield 'seed', 'alpha.avif', encode('alpha', rgba, '.png', 'avifenc',
                                       '-s', '10')
    for depth in ('10', '12'):
        yield 'seed', depth + '-bit.avif', encode(depth, rgb, '.png',
                                                  'avifenc', '-s', '10',
                                                  '-d', depth)
    yield 'seed', 'turned-mirrored.avif', encode(
        'turned', rgb, '.png', 'avifenc', '-s', '10', '--irot', '1',
        '--imir', '1')
    # avifenc's cells are at least 64 x 64.
    yield 'seed', 'grid.avif', encode(
        'grid', png(128, 128, 2, 8, rows(128, 128, 3)), '.png', 'avifenc',
        '-s', '10', '--min', '40', '--max', '50', '-g', '2x2')
    exif = encode('exif', with_exif(cjpeg(ppm(WIDTH, HEIGHT))), '.jpg',
                  'heif-enc', '-q', '50')
    yield 'seed', 'exif.heic', exif
    tile = coded_tile(heic)
    yield 'seed', 'grid.heic', write(*grid([tile], 2, 2, 100, 100), 1)
    # Six tiles of 64 x 64 (heif-enc's least), each its own colours, cut to
    # 180 x 100 on the right and bottom.
    tiles = [coded_tile(encode('tile', png(WIDTH, HEIGHT, 2, 8, [
        bytes((sample + 40 * i) % 256 for sample in row)
        for row in rows(WIDTH, HEIGHT, 3)]), '.png', 'heif-enc', '-q', '50'))
        for i in range(6)]
    yield 'seed', 'grid-3x2.heic', write(*grid(tiles, 3, 2, 180, 100), 1)
    # Larger than the window shows at its own size: its corner is decoded
    # on its own.
    yield 'seed', 'grid-8x5.heic', write(*grid(tiles, 8, 5, 500, 300), 1)
    yield 'seed', 'overlay.heic', write(*overlay(tile, 80, 60,
                                                 [(0, 0), (16, 12)]), 1)

    yield 'crasher', 'heif-overlay-beyond-canvas.heic', write(
        *overlay(tile, 100, 100, [(90, 90), (-60, -60)]), 1)
    items, references = overlay(tile, 100, 100, [(90, 90), (-60, -60)])
    items[1].hidden = True
    items[3] = Item(b'grid', struct.pack('>BBBBHH', 0, 0, 0, 0, 100, 100),
                    [ispe(100, 100)], in_idat=True)
    references.append((b'dimg', 3, [1]))
    yield 'crasher', 'heif-grid-of-overlay.heic', write(items, references, 3)
    items, references, _ = read(heic)
    yield 'crasher', 'heif-no-primary.heic', write(items, references, 9)
    items, references, primary = read(exif)
    metadata = next(item for item in items.values() if item.kind == b'Exif')
    metadata.data = struct.pack('>I', 0x7FFFFFF0) + metadata.data[4:]
    yield 'crasher', 'heif-exif-offset-beyond-item.heic', write(
        items, references, primary)
    items, references, primary = read(heic)
    items[primary].properties = [ispe(65536, 4) if p[4:8] == b'ispe' else p
                                 for p in items[primary].properties]
    yield 'crasher', 'heif-side-beyond-limit.heic', write(items, references,
                                                         primary)
    items, references, primary = read(heic)
    hevc_coded_size_bomb(items[1], 16384, 16384)
    bomb = write(items, references, primary)
    yield 'seed', 'hevc-coded-size-beyond-ispe.heic', bomb
    yield 'crasher', 'heif-hevc-coded-size-beyond-ispe.heic', bomb
    # avifenc codes a flat picture of 8192 x 8192 in a few hundred bytes.
    side = 8192
    flat = (b'YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C420jpeg\nFRAME\n' % (side, side) +
            b'\x80' * (side * side * 3 // 2))
    items, references, primary = read(encode('flat', flat, '.y4m', 'avifenc',
                                             '-s', '10'))
    items[primary].properties = [ispe(64, 64) if p[4:8] == b'ispe' else p
                                 for p in items[primary].properties]
    bomb = write(items, references, primary, (b'avif', b'mif1', b'avif'))
    yield 'seed', 'av1-coded-size-beyond-ispe.avif', bomb
    yield 'crasher', 'heif-av1-coded-size-beyond-ispe.avif', bomb


if __name__ == '__main__':
    folder = os.path.join(HERE, 'heif_fuzzer')
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for kind, name, data in files(work):
            where = folder if kind == 'seed' else CRASHERS
            with open(os.path.join(where, name), 'wb') as f:
                f.write(data)
