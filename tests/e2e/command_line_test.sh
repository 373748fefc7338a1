#!/usr/bin/env bash
# The program's answers before any window: --help and --version without a
# display, a usage error, and a display that cannot be reached.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# run_without_window EXPECTED_STATUS ARGUMENTS...: runs the program with no
# display at all; its output lands in $E2E_WORK/out and err.
run_without_window() {
  local expected=$1 status=0
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$E2E_PROGRAM" "$@" \
    >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
  [[ $status == "$expected" ]] ||
    e2e_fail "'pelorine $*' ended with $status, not $expected: $(cat "$E2E_WORK/err")"
}

run_without_window 0 --version
[[ $(cat "$E2E_WORK/out") =~ ^pelorine\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  e2e_fail "--version printed '$(cat "$E2E_WORK/out")'"
[[ ! -s $E2E_WORK/err ]] || e2e_fail "--version wrote to stderr"
e2e_pass "--version answers on stdout without a display"

run_without_window 0 --help
grep -q -- '--version' "$E2E_WORK/out" || e2e_fail "--help does not list --version"
e2e_pass "--help answers on stdout without a display"

for arguments in --bogus -x "one.jpg two.jpg"; do
  # shellcheck disable=SC2086 # several words on purpose
  run_without_window 2 $arguments
  [[ $(wc -l <"$E2E_WORK/err") == 2 && $(tail -n 1 "$E2E_WORK/err") == Usage:* ]] ||
    e2e_fail "'$arguments' did not give one error and a usage line: $(cat "$E2E_WORK/err")"
  [[ ! -s $E2E_WORK/out ]] || e2e_fail "'$arguments' wrote to stdout"
done
e2e_pass "unknown options and stray arguments end with status 2 and a usage line"

run_without_window 1
[[ $(cat "$E2E_WORK/err") == "pelorine: no display to show the window on (DISPLAY is not set)" ]] ||
  e2e_fail "without a display: $(cat "$E2E_WORK/err")"
e2e_pass "no display: one line, status 1"

status=0
DISPLAY=:4093 "$E2E_PROGRAM" >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
[[ $status == 1 ]] || e2e_fail "a dead DISPLAY ended with $status, not 1"
[[ $(cat "$E2E_WORK/err") == "pelorine: cannot open the display :4093" ]] ||
  e2e_fail "a dead DISPLAY said: $(cat "$E2E_WORK/err")"
e2e_pass "a dead DISPLAY: one line, status 1, no abort"
