#!/usr/bin/env bash
# Builds gvedl and its tests into a build folder (default: build).
# GVEDL_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/install-deps.sh
sanitize=OFF
[ "${GVEDL_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$dir" -DGVEDL_SANITIZE="$sanitize" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)"
