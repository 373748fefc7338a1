#!/usr/bin/env bash
# The committed artwork is what make_assets draws, byte for byte, and nothing
# it draws is missing from the tree: a change to the generator that alters a
# committed picture shows here, not in a window.
#   artwork_test.sh MAKE_ASSETS ASSETS_FOLDER
set -euo pipefail
make_assets=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/icons"
"$make_assets" "$work"
committed=$(cd "$assets" && ls pelorine.ico logo.jpg icons/*)
drawn=$(cd "$work" && find . -type f -printf '%P\n' | sort)
[[ $drawn == "$(sort <<<"$committed")" ]] || {
  echo "FAIL: make_assets draws"$'\n'"$drawn"$'\n'"but the tree holds"$'\n'"$committed" >&2
  exit 1
}
for name in $committed; do
  cmp "$assets/$name" "$work/$name" ||
    { echo "FAIL: $name differs from what make_assets draws" >&2; exit 1; }
done
echo "PASS: make_assets draws the committed artwork:" $committed
