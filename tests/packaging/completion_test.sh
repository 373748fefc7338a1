#!/usr/bin/env bash
# The bash completion of pelorine-split, loaded as bash-completion loads it,
# completes an option, an option's values and picture files.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch photo.jpg notes.txt
mkdir tiles

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Completes the last word of the command line; the candidates, sorted.
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _pelorine_split
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

[[ $(complete -p pelorine-split) == *_pelorine_split* ]] ||
  fail "the completion is not registered"
[[ $(complete_line 'pelorine-split --dry') == --dry-run ]] ||
  fail "--dry does not complete to --dry-run"
[[ $(complete_line 'pelorine-split --no-') == --no-orient ]] ||
  fail "--no- does not complete to --no-orient"
[[ $(complete_line 'pelorine-split -m c') == cells ]] ||
  fail "-m c does not complete to cells"
[[ $(complete_line 'pelorine-split -f ') == "bmp jpeg png webp window" ]] ||
  fail "-f does not offer the formats"
[[ $(complete_line 'pelorine-split -o t') == tiles ]] ||
  fail "-o does not offer folders"
[[ $(complete_line 'pelorine-split ph') == photo.jpg ]] ||
  fail "pictures are not completed"
echo "PASS: the bash completion completes options, values and files"
