#!/usr/bin/env bash
# Lists the seed files of one fuzz target, one a line: the files, of less
# than a megabyte, found below the folders fuzz/seeds.txt names for it
# (tests/data when it names none); FOLDER/*.EXT names the files of that
# ending below FOLDER.
#   scripts/fuzz-seeds.sh TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz-seeds.sh TARGET}
folders=$(awk -v t="$target" '$1 == t { $1 = ""; print }' fuzz/seeds.txt)
# The patterns are find's, not the shell's.
set -f
for folder in ${folders:-tests/data}; do
  pattern='*'
  case "$folder" in
    */\**) pattern=${folder##*/} folder=${folder%/*} ;;
  esac
  # In kilobytes: find rounds a size up to its unit, so "-size -1M" would
  # match empty files only.
  find "$folder" -type f -name "$pattern" -size -1024k | sort
done
