#!/usr/bin/env bash
# Builds and runs every test headless, the logic tests on SQLite and on a throwaway PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/testcluster.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
