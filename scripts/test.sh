#!/usr/bin/env bash
# Installs, builds and runs every test: once as shipped, then builds, checks,
# installs and starts the Debian package, then runs the tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The code stays in the one style of .clang-format.
find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

# The package of a tested build: it holds what it must, its desktop entry is
# valid, it installs, and the installed card tool starts.
check_package() {
  local dir=$1
  rm -f "$dir"/corvanta_*.deb
  (cd "$dir" && cpack -G DEB)
  local deb
  deb=$(ls "$PWD/$dir"/corvanta_*.deb)
  local contents
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/corvanta ./usr/bin/corvanta-card ./usr/bin/reader-sim \
              ./usr/share/applications/corvanta.desktop \
              ./usr/share/icons/hicolor/scalable/apps/corvanta.svg \
              ./usr/share/doc/corvanta/README.md; do
    grep -q " $file\$" <<<"$contents" || { echo "package lacks $file" >&2; return 1; }
  done
  local unpacked
  unpacked=$(mktemp -d)
  dpkg-deb -x "$deb" "$unpacked"
  desktop-file-validate "$unpacked/usr/share/applications/corvanta.desktop"
  rm -rf "$unpacked"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "$deb"
  /usr/bin/corvanta-card --help
}

run_suite build/test
check_package build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCORVANTA_SANITIZE=ON
