#!/usr/bin/env bash
# Runs every fuzz target of fuzz/ for a short while (SECONDS, default 30):
# a smoke test that the targets build and find nothing quickly.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
# A fixed seed: the smoke repeats the same mutations on every run, so that
# CI stays repeatable; longer runs of scripts/fuzz.sh explore at random.
export GVEDL_FUZZ_SEED=${GVEDL_FUZZ_SEED:-1}
for source in fuzz/*Fuzz.cpp; do
  target=$(basename "$source" .cpp)
  echo "fuzz-smoke: $target for $seconds s"
  scripts/fuzz.sh "$target" "$seconds"
done
