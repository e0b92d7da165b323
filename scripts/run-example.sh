#!/usr/bin/env bash
# Builds gvedl (quietly: only a failing build shows its log), turns the
# bundled example project into an EDL with its B-reel list in a file of its
# own, and shows both files.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-release
GVEDL_QUIET=1 GVEDL_BUILD_TYPE=Release scripts/build.sh "$dir"
out="$dir/example"
rm -rf "$out"
mkdir -p "$out"
"$dir/gvedl" export examples/promo.json --settings "$out/settings" -q \
  -o "$out/PROMO.EDL" --b-reel-output "$out/PROMO.EDL.BREEL" --b-roll --b-roll-file --level-notes all
for file in PROMO.EDL PROMO.EDL.BREEL; do
  echo "=== $out/$file"
  if [ -s "$out/$file" ]; then
    cat "$out/$file"
  else
    echo "(empty: no clip of the example has to be dubbed to a B-reel)"
  fi
done
