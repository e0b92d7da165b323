#!/usr/bin/env bash
# Builds everything and runs the whole test suite. The tests keep their own
# build type, Debug, unless GVEDL_BUILD_TYPE says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
# The page tests open the picture's HTML page in chromium; where it cannot
# be installed they are skipped, and say so.
scripts/install-deps.sh --browser || echo "chromium could not be installed: the browser tests will be skipped"
GVEDL_BUILD_TYPE=${GVEDL_BUILD_TYPE:-Debug} scripts/build.sh "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
