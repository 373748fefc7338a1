#!/usr/bin/env bash
# Regenerates the committed artwork in this folder with the make_assets
# program of the optimised build (built first when needed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build/release"
[[ -f $build/CMakeCache.txt ]] || cmake -S "$root" --preset release >/dev/null
cmake --build "$build" --target make_assets
mkdir -p "$here/icons"
"$build/assets/make_assets" "$here"
