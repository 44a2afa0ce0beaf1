#!/usr/bin/env bash
# merovil-cli for Windows: installs the Debian packages that are missing
# (mingw-w64, Wine), cross-builds the core and the command line into
# build-windows/ (or $MEROVIL_WINDOWS_BUILD_DIR), a static merovil-cli.exe that
# needs only the system's DLLs, then runs the core's and the command line's
# tests and the golden files under Wine, and compares the program's output
# with build/merovil-cli's (built here when missing) byte for byte.
# Extra arguments go to cmake. MEROVIL_WINDOWS_TESTS=0 builds the program only.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build ccache g++-mingw-w64-x86-64-posix wine wine64 googletest libcli11-dev nlohmann-json3-dev)
scripts/install-missing.sh "${packages[@]}"

build=${MEROVIL_WINDOWS_BUILD_DIR:-build-windows}
tests=${MEROVIL_WINDOWS_TESTS:-1}
# A Wine of our own inside the build folder: works as root, from a fresh
# clone, without a display, and leaves ~/.wine alone.
export WINEPREFIX="$PWD/$build/wine"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi

tests_on=OFF
[ "$tests" = 1 ] && tests_on=ON
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_BUILD_TYPE=Release -DMEROVIL_GUI=OFF -DMEROVIL_BENCH=OFF -DMEROVIL_TESTS=$tests_on "$@"
exe="$build/merovil-cli.exe"
if [ "$tests" = 1 ]; then
  cmake --build "$build" -j2 --target merovil-cli platform_tests base_tests generation_tests cli_tests
else
  cmake --build "$build" -j2 --target merovil-cli
fi
echo "$exe: $(stat -c %s "$exe") bytes; DLLs:" $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p')
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' |
  grep -vxE 'kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|shell32.dll|ws2_32.dll|ntdll.dll' || true)
if [ -n "$dlls" ]; then
  echo "merovil-cli.exe needs DLLs that Windows does not have: $dlls" >&2
  exit 1
fi
[ "$tests" = 1 ] || exit 0

ctest --test-dir "$build" --output-on-failure -j2

# The same bytes as the Linux build, for the same arguments and data.
linux=${MEROVIL_CLI:-build/merovil-cli}
if [ ! -x "$linux" ]; then
  scripts/setup.sh --packages-only
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DMEROVIL_GUI=OFF -DMEROVIL_TESTS=OFF \
      -DMEROVIL_BENCH=OFF
  fi
  cmake --build build -j2 --target merovil-cli
  linux=build/merovil-cli
fi
compared=0
compare() {
  "$linux" "$@" >"$build/linux.out" 2>"$build/linux.err" && linux_status=0 || linux_status=$?
  wine "$exe" "$@" >"$build/windows.out" 2>"$build/windows.err" && windows_status=0 || windows_status=$?
  if ! cmp "$build/linux.out" "$build/windows.out" || [ "$linux_status" != "$windows_status" ]; then
    echo "merovil-cli $*: the Windows build differs (exit $windows_status, Linux $linux_status)" >&2
    exit 1
  fi
  compared=$((compared + 1))
}
for format in text markdown json csv foundry html; do
  compare generate --seed 7 --count 40 --data Dane --format "$format"
done
compare generate --seed 7 --count 40 --data Dane --encoding cp1250
compare generate --seed 3 --count 9 --data Dane --special 3,8,1 --reliability 1,10,-2.5 --sex k
compare base --data Dane
compare stats --data Dane
compare curve 0x1p1,10,-2.5
compare check --data Dane
for hostile in tests/data/check/*/; do
  compare generate --seed 11 --count 30 --data "$hostile"
  compare check --data "$hostile"
done
compare generate --count 5 --curve
echo "Windows build: $compared runs byte-identical to $linux"
