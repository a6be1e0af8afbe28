#!/usr/bin/env bash
# One compiler job per 2 GB of available memory, at least one, at most the
# processors; a failed build says so in one line naming the command to run
# again.
set -euo pipefail
. "$1/scripts/setup"
GB=$((1024 * 1024))
status=0
while read -r available processors expected; do
  got="$(build_jobs "$available" "$processors")"
  if [ "$got" != "$expected" ]; then
    echo "available $available kB, $processors processors: $got jobs, not $expected" >&2
    status=1
  fi
done <<EOF_CASES
$((7 * GB + GB / 2)) 16 3
$((4 * GB)) 16 2
$((4 * GB - 1)) 16 1
$((GB / 2)) 8 1
0 8 1
$((64 * GB)) 4 4
$((64 * GB)) 1 1
EOF_CASES
said="$( (failed "scripts/run pr_zor_eve") 2>&1 || true)"
if [ "$said" != "the build failed (see above); run it again with: scripts/run pr_zor_eve" ]; then
  echo "a failed build says: $said" >&2
  status=1
fi
exit "$status"
