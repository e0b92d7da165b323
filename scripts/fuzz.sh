#!/usr/bin/env bash
# Builds one fuzz target of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for SECONDS (default 60).
#   scripts/fuzz.sh TARGET [SECONDS]     e.g. scripts/fuzz.sh ProjectLoaderFuzz 30
# The build folder is build-fuzz (GVEDL_FUZZ_BUILD overrides it). The corpus
# grows in build-fuzz/corpus/TARGET, seeded from the folders fuzz/seeds.txt
# names; a crash is kept in build-fuzz/crashes/TARGET and fails the script:
# add it to tests/ as a regression case.
#   GVEDL_FUZZ_SEED=N  a fixed seed, so that a run can be repeated.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
[ -f "fuzz/$target.cpp" ] || { echo "fuzz.sh: no fuzz/$target.cpp" >&2; exit 2; }
dir=${GVEDL_FUZZ_BUILD:-build-fuzz}

CXX=clang++ cmake -S . -B "$dir" -DGVEDL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" --target "$target" -j "${GVEDL_FUZZ_JOBS:-4}" > "$dir.build.log" 2>&1 ||
  { tail -50 "$dir.build.log"; exit 1; }

corpus="$dir/corpus/$target"
crashes="$dir/crashes/$target"
mkdir -p "$corpus" "$crashes"
scripts/fuzz-seeds.sh "$target" | while read -r file; do
  cp "$file" "$corpus/seed-$(echo "$file" | tr '/' '_')"
done
echo "fuzz.sh: $(find "$corpus" -type f | wc -l) files in the corpus of $target"

# Each reader its own words: the JSON readers JSON's, the list and XML readers their formats'.
case "$target" in
  Cmx3600ReaderFuzz) dictionary=fuzz/cmx3600.dict ;;
  OtioReaderFuzz) dictionary=fuzz/otio.dict ;;
  GvgListFuzz) dictionary=fuzz/gvg.dict ;;
  Fcp7XmlReaderFuzz) dictionary=fuzz/fcp7xml.dict ;;
  FcpXmlReaderFuzz) dictionary=fuzz/fcpxml.dict ;;
  *) dictionary=fuzz/json.dict ;;
esac

# GVEDL_FUZZ_SEED fixes libFuzzer's random seed (0, the default, picks one).
"$dir/fuzz/$target" "$corpus" -dict="$dictionary" -max_total_time="$seconds" -timeout=10 \
  -seed="${GVEDL_FUZZ_SEED:-0}" \
  -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 2>&1 | tail -20
