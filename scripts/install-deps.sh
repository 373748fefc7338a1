#!/usr/bin/env bash
# Installs the Debian packages Pelorine needs. With "run" it installs what
# building and running need; with "test" also what the test suite needs;
# with "bench" also the programs the benchmarks compare against, which
# neither the program nor its tests need. Does nothing when everything is
# already there.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libjpeg62-turbo-dev libgif-dev libspng-dev zlib1g-dev libwebp-dev
  libheif-dev libjxl-dev libtiff-dev
  libcli11-dev fonts-wqy-microhei scdoc libxcb1-dev
  qt6-wayland qt6-translations-l10n
  file  # cpack's Debian package generator needs it
)
test_packages=(
  libgtest-dev clang clang-format libclang-rt-14-dev
  xvfb xauth xdotool x11-utils libjpeg-turbo-progs netpbm
  desktop-file-utils appstream lintian dpkg-dev binutils
  libheif-examples libavif-bin libjxl-tools libtiff-tools
)
bench_packages=(imagemagick libvips-tools python3-pil nodejs)

wanted=("${run_packages[@]}")
case "${1:-run}" in
  test) wanted+=("${test_packages[@]}") ;;
  bench) wanted+=("${test_packages[@]}" "${bench_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_prefix=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_prefix=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_prefix[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
