#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
#   install-deps.sh            the build and the tests
#   install-deps.sh --browser  also chromium, for the tests that open pages in
#                              a real browser (scripts/test.sh asks for it)
set -euo pipefail
# The build: compiler, CMake, the libraries we link.
packages=(g++ cmake make googletest libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libsimdjson-dev libcli11-dev libncurses-dev libpugixml-dev)
# The tests and CI: the terminal dialog runs in tmux, pictures are rendered
# with rsvg-convert and checked with xmllint, the fuzz targets need clang's
# libFuzzer, and CI holds the code to clang-format and clang-tidy.
packages+=(tmux librsvg2-bin libxml2-utils python3 clang libclang-rt-14-dev clang-format clang-tidy)
# The browser is large and only the page tests need it.
[ "${1:-}" = --browser ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
