#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each in turn:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# New inputs go to build/fuzz/corpus/TARGET (the committed seeds are read,
# never written); findings land in build/fuzz/findings/. A finding does not
# end its target's run (libFuzzer's fork mode goes on after it), and any
# finding, a unit slower than two seconds included, makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-900}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=()
  for source in "$root"/fuzz/*_fuzzer.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
"$root/scripts/install-deps.sh" test
cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$root/build/fuzz" --target "${targets[@]}"
findings="$root/build/fuzz/findings"
# Leaks inside system libraries are not findings of ours.
export LSAN_OPTIONS="suppressions=$root/tests/third_party_leaks.supp"
mkdir -p "$findings"
failed=0
for target in "${targets[@]}"; do
  work="$root/build/fuzz/corpus/$target"
  mkdir -p "$work"
  seeds=("$root/fuzz/corpus/$target")
  # Any picture goes down the whole path: every format's seeds are its own.
  if [[ $target == whole_path_fuzzer ]]; then
    seeds=("$root"/fuzz/corpus/*_fuzzer)
    seeds=("${seeds[@]/*planning_fuzzer/}")
  fi
  # The entropy decoder's target compares JPEG decodes: the JPEG seeds.
  if [[ $target == jpeg_entropy_fuzzer ]]; then
    seeds+=("$root/fuzz/corpus/jpeg_fuzzer")
  fi
  existing=("$root/build/fuzz/fuzz/$target")
  for seed in "${seeds[@]}"; do
    [[ -d $seed ]] && existing+=("$seed")
  done
  before=$(find "$findings" -name "$target-*" | sort)
  echo "== $target for ${seconds}s"
  # The targets decode within the program's own limits: a picture held whole
  # at 2^28 pixels takes 1 GiB (RGB and alpha), the decoders' own memory and
  # the sanitizers' come on top; more than that is a finding. A unit that
  # takes over 2 s is saved as a slow unit, over 10 s as a timeout.
  # Standard output and error of the target itself are closed: the planning
  # target's command prints its help and errors.
  status=0
  "${existing[0]}" -fork=1 -ignore_crashes=1 -ignore_ooms=1 \
    -ignore_timeouts=1 -max_total_time="$seconds" -rss_limit_mb=2560 \
    -timeout=10 -report_slow_units=2 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work" "${existing[@]:1}" >"$work.log" 2>&1 || status=$?
  # Fork mode's last progress line counts the units run and the findings.
  grep -E "^#[0-9]+: cov:" "$work.log" | tail -n 1 || true
  grep -E "^(INFO: exiting|==[0-9]+==ERROR|SUMMARY)" "$work.log" || true
  new=$(comm -13 <(echo "$before") <(find "$findings" -name "$target-*" | sort))
  if [[ $status -ne 0 || -n $new ]]; then
    echo "!! $target: exit status $status; log: $work.log; new findings:"
    echo "$new"
    failed=1
  fi
done
exit "$failed"
