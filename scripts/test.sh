#!/usr/bin/env bash
# The whole test run on a fresh or warm machine: installs what is missing, configures
# and builds every preset, runs the native tests, then the Windows tests under Wine on
# a private Xvfb display. Leaves no Xvfb, wineserver or Wine process behind.
#   BUILD_ROOT=dir   put the build folders elsewhere (default: ./build)
#   TEST_ARGS=...    extra ctest arguments for the Wine run (e.g. "-R cpidl")
#   FUZZ_SECONDS=n   how long each fuzz target runs (default 20; scripts/fuzz.sh)
#   SOAK=1           also the long runs of tests/soak/soak.py, after the Wine tests
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_root=${BUILD_ROOT:-$root/build}

bash scripts/install-deps.sh

echo "== format: every C and C++ file as .clang-format has it"
bash scripts/check-format.sh

source scripts/configure.sh

echo "== build: native (platform-free code, sanitizers)"
lark_configure native "$build_root/native"
cmake --build "$build_root/native" -j"$(nproc)"

echo "== build: mingw32 (i686, compile only)"
lark_configure mingw32 "$build_root/mingw32"
cmake --build "$build_root/mingw32" -j"$(nproc)"

echo "== build: mingw (x86_64)"
lark_configure mingw "$build_root/mingw"
cmake --build "$build_root/mingw" -j"$(nproc)"

echo "== release: the ZIP (checked by the release tests below)"
cmake --build "$build_root/mingw" --target package

echo "== test: native"
ctest --test-dir "$build_root/native" --output-on-failure -j"$(nproc)" --timeout 120

# The parsers of outside input under libFuzzer, a bounded time each (all at once).
if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz: every target for ${FUZZ_SECONDS:-20} s (clang, address and undefined-behaviour sanitizers)"
  BUILD_ROOT="$build_root" bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
else
  echo "== fuzz: skipped (no clang)"
fi

echo "== test: Windows programs under Wine"
source scripts/testbed.sh
trap testbed_stop EXIT
testbed_start "$build_root/mingw"
# shellcheck disable=SC2086
ctest --test-dir "$build_root/mingw" --output-on-failure -j6 --timeout 300 ${TEST_ARGS:-}

# Long runs of both programs (about 15 minutes): only when asked for.
if [ "${SOAK:-0}" = 1 ]; then
  echo "== soak: nimbeck and larkspin in long runs"
  (cd "$build_root/mingw" && LARK_BIN="$build_root/mingw" LARK_SRC="$root" python3 "$root/tests/soak/soak.py")
fi
