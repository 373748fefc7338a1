#!/usr/bin/env bash
# `pelorine PICTURE` opens with the picture shown, as if it had been chosen
# in the open-file dialog: cut and saved, it gives the tiles of that picture.
# The name is relative to where the program was started, not to the folder
# the program moves to. A file that shows nothing is named on standard error.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_folder="$E2E_WORK/pictures"
mkdir -p "$start_folder"
e2e_make_picture "$start_folder/gradient"
djpeg -pnm "$start_folder/gradient.jpg" >"$E2E_WORK/decoded.ppm"
e2e_start_program "$start_folder" gradient.jpg

saved="$E2E_WORK/saved"
mkdir -p "$saved"
e2e_cut_tiles
e2e_choose_location "$saved"
e2e_save_tiles "$saved"
# The palette's colours, read where the tiles show them: every tile's frame,
# and the canvas beyond the 300 pixel wide picture in the fourth tile.
frame=$(e2e_pixel "$saved/1.jpg" 0 0)
background=$(e2e_pixel "$saved/4.jpg" 50 50)
e2e_expected_tiles "$E2E_WORK/expected" "$E2E_WORK/decoded.ppm" 0 0 \
  "$frame" "$background"
e2e_expect_same_tiles "$E2E_WORK/expected" "$saved"
e2e_pass "the picture named on the command line is shown, cut and saved"

e2e_press "$E2E_WINDOW" Escape
e2e_wait_exit "$E2E_PID"
[[ $E2E_EXIT_STATUS == 0 ]] || e2e_fail "exit status $E2E_EXIT_STATUS"

# A file that shows nothing still opens the window, and one line on standard
# error says why.
printf 'Tiles for the album\n' >"$start_folder/notes.txt"
: >"$start_folder/empty.jpg"
mkdir -p "$start_folder/folder"
declare -A reasons=(
  [notes.txt]="not a picture of a kind Pelorine reads"
  [empty.jpg]="not a picture of a kind Pelorine reads"
  [missing.jpg]="cannot be read: No such file or directory"
  [folder/]="cannot be read: Is a directory"
)
for name in "${!reasons[@]}"; do
  e2e_start_program "$start_folder" "$name"
  log="$E2E_WORK/pelorine-$((${#E2E_PIDS[@]} - 1)).log"
  e2e_press "$E2E_WINDOW" Escape
  e2e_wait_exit "$E2E_PID"
  [[ $E2E_EXIT_STATUS == 0 ]] || e2e_fail "$name: exit status $E2E_EXIT_STATUS"
  grep -qFx "pelorine: $name: ${reasons[$name]}" "$log" ||
    e2e_fail "$name: no line saying why: $(cat "$log")"
done
e2e_pass "a file that shows nothing opens the window and says why"
