#!/usr/bin/env bash
# Fails on any name of module/ or app/ that breaks .clang-tidy's identifier
# naming, and on what the bugprone and performance checks find. Needs a build
# folder's compile_commands.json (default: build, as scripts/test.sh makes
# it). Compiler warnings are left to the build: clang would word some
# differently. Checks left out, and why:
#   bugprone-easily-swappable-parameters: the module's operations take the
#     parameters their definitions give (pairs of times, of ids), in that order
#   bugprone-implicit-widening-of-multiplication-result: our products are of
#     small counts and widths (entries times code bytes); the casts it asks
#     for on each would hide the few that matter
#   performance-no-int-to-ptr: dialog messages carry pointers in their
#     integer parameter, as a window system's messages do
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -f "$dir/compile_commands.json" ] || { echo "no $dir/compile_commands.json: build first (scripts/test.sh $dir)" >&2; exit 1; }
checks='-*,readability-identifier-naming,bugprone-*,performance-*'
checks+=',-bugprone-easily-swappable-parameters,-bugprone-implicit-widening-of-multiplication-result'
checks+=',-performance-no-int-to-ptr'
git ls-files -z -- 'module/*.cpp' 'app/*.cpp' |
  xargs -0 -r -n 1 -P "$(nproc)" clang-tidy -p "$dir" --quiet \
    --checks="$checks" --warnings-as-errors="$checks" \
    --header-filter="^$PWD/(module|app)/" --extra-arg=-w 2>&1 |
  { grep -v -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' || true; }
