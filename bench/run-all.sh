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
# A throw-away server for the lists' server figures, when one can be started.
server_dir=/tmp/corvanta-bench-server-$$
if [ -z "${CORVANTA_BENCH_SERVER:-}" ] && ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1; then
  CORVANTA_BENCH_SERVER=$(scripts/test-server.sh start "$server_dir")
  export CORVANTA_BENCH_SERVER
  trap 'scripts/test-server.sh stop "$server_dir"' EXIT
fi
first=1
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  if [ $first -eq 1 ]; then "$program" --header; first=0; fi
  READER_SIM="$build/tools/reader-sim/reader-sim" "$program"
done
