#!/usr/bin/env bash
# Installs what is missing, builds, and starts Merovil on the shipped Dane/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DMEROVIL_TESTS=OFF -DMEROVIL_BENCH=OFF

if [ ! -x build/merovil ]; then
  build/merovil-cli stats
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: run the window with 'xvfb-run -a build/merovil', or on a desktop. A sample report:"
  build/merovil-cli generate --count 3
  exit 0
fi
exec build/merovil
