#!/usr/bin/env bash
# Runs every benchmark side by side with its baseline and prints one table.
# Usage: bench/run-all.sh [build dir]   (default: build/bench, built in release mode)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
if [ ! -x "$build/bench/bench_lists" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
first=1
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  if [ $first -eq 1 ]; then "$program" --header; first=0; fi
  READER_SIM="$build/tools/reader-sim/reader-sim" "$program"
done
