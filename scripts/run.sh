#!/usr/bin/env bash
# Installs what the desk needs, builds it and starts it. Without a display it
# runs under a virtual one (xvfb-run), so the program still comes up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j"$(nproc)"

app=("$root/build/release/src/corvanta" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "${app[@]}"
fi
exec "${app[@]}"
