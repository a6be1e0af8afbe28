#!/usr/bin/env bash
# dbf_dump against python3-dbfread (Debian's own python3) on the fixtures
# written by other programs and on tables this engine writes.
set -euo pipefail
dump="$1" writer="$2" fixtures="$3"
compare="$(dirname "${BASH_SOURCE[0]}")/compare_with_dbfread.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$writer" "$work"
status=0
for f in "$fixtures"/*.dbf "$work"/written.dbf "$work"/packed.dbf "$work"/copied.dbf; do
  if out=$(/usr/bin/python3 "$compare" "$dump" "$f"); then
    echo "$(basename "$f"): $out"
  else
    echo "$(basename "$f"): DIFFERS: $out"
    status=1
  fi
done
# A table whose memo file is missing, and a code page given by hand.
cp "$fixtures/dbase_30.dbf" "$work/memo_missing.dbf"
for args in "$work/memo_missing.dbf" "$work/written.dbf cp1251" "$fixtures/cp1251.dbf cp1251"; do
  # shellcheck disable=SC2086
  if out=$(/usr/bin/python3 "$compare" "$dump" $args); then
    echo "$args: $out"
  else
    echo "$args: DIFFERS: $out"
    status=1
  fi
done
# A bad file: one line on stderr and exit status 1.
head -c 40 "$fixtures/dbase_03.dbf" > "$work/cut.dbf"
set +e
err=$("$dump" "$work/cut.dbf" 2>&1 >/dev/null)
code=$?
set -e
if [ "$code" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
  echo "a bad file gave exit $code and: $err"
  status=1
fi
exit $status
