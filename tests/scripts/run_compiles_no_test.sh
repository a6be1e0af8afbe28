#!/usr/bin/env bash
# From a fresh clone, scripts/run configures a new build folder as setup's
# `configure ... edition` does (here without the test framework to be found)
# and builds setup's edition targets: none of their commands compiles a file
# under tests/ or bench/, and they do compile the editions.
set -euo pipefail
source_dir="$1"
. "$source_dir/scripts/setup"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
configure "$source_dir" "$scratch/build" edition --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
commands="$(ninja -C "$scratch/build" -t commands "${edition_targets[@]}")"
if grep -E -- "-c $source_dir/(tests|bench)/" <<<"$commands"; then
  echo "scripts/run would compile the files above" >&2
  exit 1
fi
for f in apps/pr_zor_eve.cpp apps/pr_oms_smo_foms.cpp tools/make_demo_install.cpp; do
  grep -q -- "-c $source_dir/$f" <<<"$commands" || { echo "scripts/run would not compile $f" >&2; exit 1; }
done
