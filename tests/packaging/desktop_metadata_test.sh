#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators without
# errors or warnings.
#   desktop_metadata_test.sh DESKTOP_ENTRY METAINFO
set -euo pipefail
desktop-file-validate "$1"
output=$(appstreamcli validate --no-net "$2" 2>&1) || {
  echo "$output" >&2
  echo "FAIL: appstreamcli refuses $2" >&2
  exit 1
}
echo "$output"
if grep -qE '^[EW]:' <<<"$output"; then
  echo "FAIL: appstreamcli warns about $2" >&2
  exit 1
fi
echo "PASS: desktop entry and metainfo are valid"
