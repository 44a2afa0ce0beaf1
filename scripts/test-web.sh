#!/usr/bin/env bash
# Tests of the browser edition: builds the site with its tests
# (scripts/build-web.sh), runs the core's tests and the binding's under Node,
# then the page end to end in headless Chromium against build/merovil-cli
# (built here when missing). Installs Chromium when it is missing.
# MEROVIL_SHOTS=DIR keeps screenshots of the page at 390 and 1400 px.
set -euo pipefail
cd "$(dirname "$0")/.."

MEROVIL_WEB_EXTRA_PACKAGES="chromium ${MEROVIL_WEB_EXTRA_PACKAGES:-}" scripts/build-web.sh -DMEROVIL_TESTS=ON "$@"
build=${MEROVIL_WEB_BUILD_DIR:-build-web}
ctest --test-dir "$build" --output-on-failure -j2

cli=${MEROVIL_CLI:-build/merovil-cli}
if [ ! -x "$cli" ]; then
  # The command line alone, as CI's build without the window makes it.
  scripts/setup.sh --packages-only
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DMEROVIL_GUI=OFF -DMEROVIL_TESTS=OFF \
      -DMEROVIL_BENCH=OFF
  fi
  cmake --build build --target merovil-cli
  cli=build/merovil-cli
fi
MEROVIL_SITE="$PWD/$build/site" MEROVIL_CLI="$(realpath "$cli")" MEROVIL_TEST_DATA="$PWD/tests/data" \
  node --test tests/web/page.test.js
