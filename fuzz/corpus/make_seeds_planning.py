#!/usr/bin/env python3
"""Writes the seed corpus of planning_fuzzer: command lines of
pelorine-split, their arguments separated by NUL bytes, among them names
that must not lead out of the output folder.

Run from anywhere: python3 fuzz/corpus/make_seeds_planning.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SEEDS = {
    'one-picture': ['photo.jpg'],
    'options': ['-m', 'fit', '-f', 'png', '-o', 'out', '-j', '3', '-q',
                '--frame-colour', '#12a4fe', '--background-colour=#efefef',
                'a.jpg'],
    'subfolders': ['--subfolders', '-o', 'tiles/deep', 'x/a.png'],
    'several': ['-o', 'out', 'a.jpg', 'b.png', 'c.gif', 'dir/d.bmp'],
    'same-name': ['-o', 'out', 'a.jpg', 'cut/a.png'],
    'dots': ['-o', 'out', '...jpg', '..jpg', '.jpg', '.hidden.png', 'a..b'],
    'folders': ['-o', '/', '--subfolders', 'dir/', '..', '.', '/'],
    'control': ['-o', 'o\nut', 'a\x1bb.jpg', 'c\rd.png'],
    'equals': ['--output=', 'x.jpg', '--jobs=abc', '--quality=0'],
    'end-of-options': ['--', '-x', '--help'],
    'version': ['--version'],
    'memory': ['--memory', '512MiB', '-j', '8', 'a.gif'],
    'memory-refused': ['--memory=0k', '--memory', '18446744073709551616',
                       '--memory', '16e3G', 'b.png'],
}


def main():
    folder = os.path.join(HERE, 'planning_fuzzer')
    os.makedirs(folder, exist_ok=True)
    for name, words in SEEDS.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(b'\0'.join(w.encode() for w in words))


if __name__ == '__main__':
    main()
