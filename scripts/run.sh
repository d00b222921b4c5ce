#!/usr/bin/env bash
# Installs what the desk needs, builds it and starts it. When the configured
# reader port names no device in the port folder, the reader simulator stands
# in for the reader, so the desk can be tried without hardware. Without a
# display the desk runs under a virtual one (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target corvanta corvanta-card reader-sim

database="$PWD/CardDbase.db"
ports=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --database) database="${args[i + 1]:-}" ;;
    --database=*) database="${args[i]#--database=}" ;;
    --ports) ports="${args[i + 1]:-}" ;;
    --ports=*) ports="${args[i]#--ports=}" ;;
  esac
done
[ -n "$ports" ] || ports="$(dirname "$database")/ports"

# A new database reads from COM1 until someone chooses another port.
port_number=1
if [ -f "$database" ]; then
  configured=$("$build/src/cli/corvanta-card" --database "$database" --ports "$ports" port | cut -f1) ||
    configured=""
  [[ "$configured" =~ ^COM([0-9]+)$ ]] && port_number=${BASH_REMATCH[1]}
fi

if [ ! -e "$ports/com$port_number" ]; then
  mkdir -p "$ports"
  coproc SIM { exec "$build/tools/reader-sim/reader-sim" --ports "$ports" --com "$port_number" \
                 --card "$ports/simulated-card.mfd"; }
  trap 'kill "$SIM_PID" 2>/dev/null || true' EXIT
  read -r ready _ <&"${SIM[0]}" || true
  [ "$ready" = ready ] || { echo "reader simulator did not start" >&2; exit 1; }
  echo "No reader on COM$port_number: the reader simulator answers there ($ports/com$port_number)."
fi

app=("$build/src/corvanta" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a "${app[@]}"
else
  "${app[@]}"
fi
