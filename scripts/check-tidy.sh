#!/usr/bin/env bash
# Fails on any name of module/ or app/ that breaks .clang-tidy's identifier
# naming. Needs a build folder's compile_commands.json (default: build, as
# scripts/test.sh makes it). Only the naming check runs, and compiler
# warnings are left to the build: clang would word some differently.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -f "$dir/compile_commands.json" ] || { echo "no $dir/compile_commands.json: build first (scripts/test.sh $dir)" >&2; exit 1; }
git ls-files -z -- 'module/*.cpp' 'app/*.cpp' |
  xargs -0 -r -n 1 -P "$(nproc)" clang-tidy -p "$dir" --quiet \
    --checks='-*,readability-identifier-naming' --warnings-as-errors='readability-identifier-naming' \
    --header-filter="^$PWD/(module|app)/" --extra-arg=-w 2>&1 |
  { grep -v -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' || true; }
