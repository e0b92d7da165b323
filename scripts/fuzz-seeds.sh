#!/usr/bin/env bash
# Lists the seed files of one fuzz target, one a line: the files, of less
# than a megabyte, found below the folders fuzz/seeds.txt names for it
# (tests/data when it names none).
#   scripts/fuzz-seeds.sh TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz-seeds.sh TARGET}
folders=$(awk -v t="$target" '$1 == t { $1 = ""; print }' fuzz/seeds.txt)
for folder in ${folders:-tests/data}; do
  # In kilobytes: find rounds a size up to its unit, so "-size -1M" would
  # match empty files only.
  find "$folder" -type f -size -1024k | sort
done
