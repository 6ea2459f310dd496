#!/usr/bin/env bash
# Configures and builds everything into build/; the program folder is build/program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# moc runs again on every build: an incremental build otherwise misses headers added since the last one
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -j"$(nproc)"
