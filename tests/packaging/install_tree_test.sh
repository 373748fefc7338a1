#!/usr/bin/env bash
# Installs the build into a DESTDIR as a packager would (prefix /usr,
# stripped), checks the tree, then starts the installed program under Xvfb:
# its window must appear, carrying its icon. Uninstalling as the README says
# leaves no file behind.
#   install_tree_test.sh BUILD_FOLDER
# shellcheck source=SCRIPTDIR/../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
build=$(realpath "$1")
# The private X server and work folder come first; the program they are
# for is the installed one, which exists only once the work folder does.
e2e_begin "$build/app/pelorine"
root="$E2E_WORK/root"
DESTDIR=$root cmake --install "$build" --prefix /usr --strip \
  >"$E2E_WORK/install.log"

readonly APP_ID=io.github.pelorine.Pelorine
expected=(
  usr/bin/pelorine
  usr/bin/pelorine-split
  "usr/share/applications/$APP_ID.desktop"
  "usr/share/metainfo/$APP_ID.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"
  usr/share/man/man1/pelorine.1.gz
  usr/share/man/man1/pelorine-split.1.gz
  usr/share/doc/pelorine/copyright
  usr/share/doc/pelorine/changelog.gz
)
for size in 16 32 48 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png")
done
for path in "${expected[@]}"; do
  [[ -s $root/$path ]] || e2e_fail "$path is not installed"
done
e2e_pass "binaries, entry, metainfo, icons, man page and licence installed"

# A PNG's width and height stand big-endian at bytes 16 to 23.
for icon in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  read -r width height < <(od -An -v -tu1 -j 16 -N 8 "$icon" |
    awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
  [[ ${width}x$height == "$folder" ]] ||
    e2e_fail "$icon is ${width}x$height, not $folder"
done
e2e_pass "every PNG icon has the size its folder names"

gzip -t "$root"/usr/share/man/man*/*.gz "$root"/usr/share/doc/pelorine/*.gz
for program in "$root"/usr/bin/*; do
  dynamic=$(readelf -d "$program")
  ! grep -qE 'RPATH|RUNPATH' <<<"$dynamic" ||
    e2e_fail "$program carries a search path: $(grep -E 'RPATH|RUNPATH' <<<"$dynamic")"
  ! readelf -S "$program" | grep -qE '\.symtab|\.debug_' ||
    e2e_fail "$program is not stripped"
done
e2e_pass "installed programs are stripped, without RPATH or RUNPATH"

E2E_PROGRAM="$root/usr/bin/pelorine"
e2e_start_program "$E2E_WORK"
icons=$(xprop -id "$E2E_WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' |
  sort -u | tr '\n' ' ')
for size in 16 32 48 128; do
  [[ $icons == *"Icon ($size x $size)"* ]] ||
    e2e_fail "the window's icon lacks $size x $size: $icons"
done
e2e_pass "the installed program's window shows with its icon: $icons"

e2e_press "$E2E_WINDOW" Escape
e2e_wait_exit "$E2E_PID"
[[ $E2E_EXIT_STATUS == 0 ]] || e2e_fail "exit status $E2E_EXIT_STATUS"
e2e_pass "the installed program closes with status 0"

# The README's way to uninstall: every file the install listed. The list
# leaves out the DESTDIR, so it is put in front here.
sed "s|^|$root|" "$build/install_manifest.txt" | xargs rm -f
left=$(find "$root" -type f)
[[ -z $left ]] || e2e_fail "files left after uninstalling: $left"
e2e_pass "the install's manifest removes every installed file"
