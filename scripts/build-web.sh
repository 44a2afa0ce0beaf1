#!/usr/bin/env bash
# The browser edition: installs the Debian packages that are missing
# (emscripten), compiles the core and the page's binding to WebAssembly and
# writes the static site into build-web/site/ (or $MEROVIL_WEB_BUILD_DIR/site/).
# Open build-web/site/index.html, or put the folder on any web server.
# Extra arguments go to cmake (-DMEROVIL_TESTS=ON also builds the tests that
# scripts/test-web.sh runs).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build ccache emscripten googletest ${MEROVIL_WEB_EXTRA_PACKAGES:-})
scripts/install-missing.sh "${packages[@]}"

# Emscripten's JavaScript optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build=${MEROVIL_WEB_BUILD_DIR:-build-web}
# Not emcmake: it would run the tests with a Node option that Node 20 refuses.
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_BUILD_TYPE=Release -DMEROVIL_GUI=OFF -DMEROVIL_BENCH=OFF -DMEROVIL_TESTS=OFF "$@"
cmake --build "$build"
echo "The site is in $build/site/: open $build/site/index.html"
