#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ for a short while (SECONDS, default 30):
# a smoke test that the targets build and find nothing quickly.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
for source in fuzz/*Fuzz.cpp; do
  target=$(basename "$source" .cpp)
  echo "fuzz-smoke: $target for $seconds s"
  scripts/fuzz.sh "$target" "$seconds"
done
