#!/usr/bin/env bash
# Fails when a tracked C++ file of module/, app/, tests/, bench/ or fuzz/ is
# not formatted as the repository's .clang-format says; names each one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- 'module/*.cpp' 'module/*.h' 'app/*.cpp' 'app/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
  xargs -0 -r clang-format --dry-run -Werror
