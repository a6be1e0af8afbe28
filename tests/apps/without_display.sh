#!/usr/bin/env bash
# Starts an edition with no display and no Qt platform named: one line on
# stderr, nothing on stdout, exit status 1.
set -u
err=$(mktemp)
trap 'rm -f "$err"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DXV_ROOT=/nonexistent "$1" 2>"$err")
code=$?
lines=$(wc -l <"$err")
if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] || [ -n "$out" ] || ! grep -q "ГРАФИЧЕСКИЙ СЕАНС" "$err"; then
  echo "exit $code, stdout '$out', stderr:"; cat "$err"
  exit 1
fi
cat "$err"
