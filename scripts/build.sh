#!/usr/bin/env bash
# Builds gvedl and its tests into a build folder (default: build).
#   GVEDL_BUILD_TYPE  the CMake build type (default Release)
#   GVEDL_SANITIZE=1  AddressSanitizer and UndefinedBehaviorSanitizer
#   GVEDL_QUIET=1     no build lines; the log is shown only when the build fails
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
type=${GVEDL_BUILD_TYPE:-Release}
scripts/install-deps.sh
sanitize=OFF
[ "${GVEDL_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DGVEDL_SANITIZE="$sanitize" > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
if [ "${GVEDL_QUIET:-0}" = 1 ]; then
  cmake --build "$dir" -j "$(nproc)" > "$dir.build.log" 2>&1 || { cat "$dir.build.log"; exit 1; }
else
  cmake --build "$dir" -j "$(nproc)"
fi
