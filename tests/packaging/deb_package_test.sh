#!/usr/bin/env bash
# Makes the Debian package as the README says and checks it the way Debian
# would: its name, what it installs, the version its metadata names, the
# dependencies dpkg-shlibdeps found,
# and lintian (an error or a warning fails; notes are printed).
#   deb_package_test.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
package="$work/pelorine_${version}_$(dpkg --print-architecture).deb"
[[ -f $package ]] || fail "no $(basename "$package"): $(ls "$work")"
echo "PASS: cpack made $(basename "$package")"

contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
for path in ./usr/bin/pelorine ./usr/bin/pelorine-split \
  ./usr/share/applications/io.github.pelorine.Pelorine.desktop \
  ./usr/share/metainfo/io.github.pelorine.Pelorine.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/io.github.pelorine.Pelorine.svg \
  ./usr/share/man/man1/pelorine.1.gz ./usr/share/man/man1/pelorine-split.1.gz \
  ./usr/share/bash-completion/completions/pelorine-split \
  ./usr/share/zsh/vendor-completions/_pelorine-split \
  ./usr/share/fish/vendor_completions.d/pelorine-split.fish \
  ./usr/share/doc/pelorine/copyright; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -q '^\./usr/local' <<<"$contents" || fail "the package installs into /usr/local"
echo "PASS: the package installs the programs and their desktop files under /usr"

# The version is written by hand in the metainfo and the changelog too.
dpkg-deb -x "$package" "$work/tree"
metainfo="$work/tree/usr/share/metainfo/io.github.pelorine.Pelorine.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo's releases lack $version"
[[ $(zcat "$work/tree/usr/share/doc/pelorine/changelog.gz" | head -n 1) == "pelorine ($version) "* ]] ||
  fail "the changelog does not begin with $version"
echo "PASS: the metainfo and the changelog name version $version"

depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libjpeg62-turbo libc6; do
  [[ $depends == *"$library "* ]] ||
    fail "Depends lacks $library (dpkg-shlibdeps did not run?): $depends"
done
echo "PASS: Depends: $depends"

# lintian warns on stderr that it runs as root, as CI does; that is no tag.
if ! lintian --fail-on error,warning --info "$package" 2>"$work/lintian.err"; then
  cat "$work/lintian.err" >&2
  fail "lintian found errors or warnings"
fi
echo "PASS: lintian reports no errors or warnings"
