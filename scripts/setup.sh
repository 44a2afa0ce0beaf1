#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# into build/ (or $MEROVIL_BUILD_DIR). Extra arguments go to cmake;
# --packages-only installs and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgtest-dev libgmock-dev libcli11-dev libbenchmark-dev
          nlohmann-json3-dev python3-jsonschema python3-html5lib python3-yaml
          xvfb xauth fonts-dejavu-core fonts-wine ${MEROVIL_EXTRA_PACKAGES:-})

scripts/install-missing.sh "${packages[@]}"

if [ "${1:-}" = --packages-only ]; then
  exit 0
fi

build=${MEROVIL_BUILD_DIR:-build}
# ccache when it is installed, unless the caller chose a launcher.
launcher=()
if command -v ccache >/dev/null && [[ " $* " != *" -DCMAKE_CXX_COMPILER_LAUNCHER="* ]]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja "${launcher[@]}" "$@"
cmake --build "$build"
