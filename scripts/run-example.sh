#!/usr/bin/env bash
# Builds gvedl and turns the bundled example project into an EDL, then shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
mkdir -p build/example
build/gvedl export examples/promo.json --settings build/example/settings \
  -o build/example/PROMO.EDL --b-roll-inline --level-notes all
cat build/example/PROMO.EDL
