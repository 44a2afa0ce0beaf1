#!/usr/bin/env bash
# Installs what is missing, builds with the tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DMEROVIL_TESTS=ON -DMEROVIL_BENCH=ON "$@"
ctest --test-dir "${MEROVIL_BUILD_DIR:-build}" --output-on-failure -j2
