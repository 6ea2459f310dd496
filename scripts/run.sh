#!/usr/bin/env bash
# Builds and starts the back office from its program folder (demo set ZT001, operator 947, empty password).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/program/storeledger "$@"
