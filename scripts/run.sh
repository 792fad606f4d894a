#!/usr/bin/env bash
# Builds the programs and starts the system under Wine (filled in with the tray loader).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j"$(nproc)"
