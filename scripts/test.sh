#!/usr/bin/env bash
# Builds and runs every test headless, the logic tests on SQLite and on a throwaway PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# the lost-connection tests also hear the client library in Chinese, as on a desktop whose language is Chinese
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_CN.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  $sudo_cmd locale-gen >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
source scripts/testcluster.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
