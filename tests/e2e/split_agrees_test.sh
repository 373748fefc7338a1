#!/usr/bin/env bash
# The window and pelorine-split -f window give the same tile files: tiles saved
# through the window, with real clicks, are compared byte for byte with
# those the command writes for the same picture, mode and colours.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
split=${PELORINE_SPLIT:?"PELORINE_SPLIT must name the pelorine-split program"}
[[ -x $split ]] || e2e_fail "not a program: $split"

# "R G B" in decimal to #rrggbb.
hex_colour() {
  local red green blue
  read -r red green blue <<<"$1"
  printf '#%02x%02x%02x' "$red" "$green" "$blue"
}

# Wider and taller than the source canvas, so that fitting it shrinks it
# and both programs must resample alike.
picture="$E2E_WORK/landscape"
e2e_make_picture "$picture" 700 430

e2e_start_program "$E2E_WORK"
e2e_select_picture "$picture.jpg"

window_own="$E2E_WORK/window-own"
mkdir -p "$window_own"
e2e_cut_tiles
e2e_choose_location "$window_own"
e2e_save_tiles "$window_own"

window_fit="$E2E_WORK/window-fit"
mkdir -p "$window_fit"
e2e_show_scaled
e2e_cut_tiles
e2e_choose_location "$window_fit"
e2e_save_tiles "$window_fit"

# The window's colours come from its palette; the command is told them. The
# fitted picture is drawn 328 x 202 from x = 41, leaving the background at
# the left of the first tile.
frame=$(hex_colour "$(e2e_pixel "$window_fit/1.jpg" 0 0)")
background=$(hex_colour "$(e2e_pixel "$window_fit/1.jpg" 5 50)")

for mode in own fit; do
  folder="$E2E_WORK/split-$mode"
  mkdir -p "$folder"
  "$split" --quiet --mode "$mode" --format window --output "$folder" \
    --frame-colour "$frame" --background-colour "$background" \
    "$picture.jpg" || e2e_fail "pelorine-split --mode $mode failed"
  e2e_expect_same_tiles "$E2E_WORK/window-$mode" "$folder"
  e2e_pass "the command's $mode tiles are the window's (frame $frame," \
    "background $background)"
done
