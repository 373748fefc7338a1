#!/usr/bin/env bash
# pelorine-split reads the kinds scanners, the web and other programs write:
# a tiled, LZW-compressed TIFF, a lossless JPEG XL, a lossless AVIF and an
# 8-bit run-length bitmap give, in both modes, the tiles of the pictures they hold.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
split=${PELORINE_SPLIT:?"PELORINE_SPLIT must name the pelorine-split program"}
[[ -x $split ]] || e2e_fail "not a program: $split"
for tool in ppm2tiff tiffcp cjxl pnmtopng avifenc; do
  command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool"
done

frame="16 32 48"
background="240 224 208"

# split_agrees PICTURE PPM: splits PICTURE in both modes and compares the
# tiles with those the PPM of the same 300 x 150 picture gives.
split_agrees() {
  local mode left top
  for mode in own fit; do
    # 300 x 150 fits the client area, so fitting only centres it.
    if [[ $mode == own ]]; then left=0 top=0; else left=55 top=26; fi
    local expected="$E2E_WORK/expected-$mode" actual="$1-$mode"
    rm -rf "$expected"
    e2e_expected_tiles "$expected" "$2" "$left" "$top" "$frame" "$background"
    mkdir -p "$actual"
    "$split" --quiet --mode "$mode" --format window --output "$actual" \
      --frame-colour "#102030" --background-colour "#f0e0d0" "$1" ||
      e2e_fail "pelorine-split --mode $mode $1 failed"
    e2e_expect_same_tiles "$expected" "$actual"
  done
}

picture="$E2E_WORK/gradient"
e2e_make_picture "$picture"
ppm2tiff -c lzw "$picture.ppm" "$picture-strips.tif"
tiffcp -t -w 64 -l 64 "$picture-strips.tif" "$picture.tif"
split_agrees "$picture.tif" "$picture.ppm"
e2e_pass "a tiled TIFF splits into the tiles of its picture"

cjxl -d 0 "$picture.ppm" "$picture.jxl" >/dev/null 2>&1 ||
  e2e_fail "cjxl could not write $picture.jxl"
split_agrees "$picture.jxl" "$picture.ppm"
e2e_pass "a lossless JPEG XL splits into the tiles of its picture"

pnmtopng "$picture.ppm" >"$picture.png" 2>/dev/null ||
  e2e_fail "pnmtopng could not write $picture.png"
avifenc -l -s 10 "$picture.png" -o "$picture.avif" >/dev/null 2>&1 ||
  e2e_fail "avifenc could not write $picture.avif"
split_agrees "$picture.avif" "$picture.ppm"
e2e_pass "a lossless AVIF splits into the tiles of its picture"

# Four colours in 25-pixel blocks, each block a run; the bitmap stores its
# rows bottom first.
blocks="$E2E_WORK/blocks"
LC_ALL=C awk -v ppm="$blocks.ppm" -v bmp="$blocks.bmp" '
  function le(value, bytes,   i) {
    for (i = 0; i < bytes; ++i) {
      printf "%c", value % 256 > bmp
      value = int(value / 256)
    }
  }
  function index_at(x, y) { return (int(x / 25) + 2 * int(y / 25)) % 4 }
  BEGIN {
    width = 300; height = 150
    split("200 40 40|40 160 40|30 60 220|250 250 120", colours, "|")
    printf "P6\n%d %d\n255\n", width, height > ppm
    for (y = 0; y < height; ++y) {
      for (x = 0; x < width; ++x) {
        split(colours[index_at(x, y) + 1], rgb, " ")
        printf "%c%c%c", rgb[1], rgb[2], rgb[3] > ppm
      }
    }
    data = height * (width / 25 * 2 + 2) + 2
    printf "BM" > bmp
    le(14 + 40 + 16 + data, 4); le(0, 4); le(14 + 40 + 16, 4)
    le(40, 4); le(width, 4); le(height, 4); le(1, 2); le(8, 2); le(1, 4)
    le(data, 4); le(2835, 4); le(2835, 4); le(4, 4); le(0, 4)
    for (i = 1; i <= 4; ++i) {
      split(colours[i], rgb, " ")
      le(rgb[3], 1); le(rgb[2], 1); le(rgb[1], 1); le(0, 1)
    }
    for (y = height - 1; y >= 0; --y) {
      for (x = 0; x < width; x += 25) { le(25, 1); le(index_at(x, y), 1) }
      le(0, 2)
    }
    le(256, 2)
  }'
split_agrees "$blocks.bmp" "$blocks.ppm"
e2e_pass "an RLE8 bitmap splits into the tiles of its picture"
