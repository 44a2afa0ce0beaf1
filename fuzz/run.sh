#!/usr/bin/env bash
# Builds the libFuzzer target into build-fuzz and runs it for SECONDS seconds
# (default 60). Exits non-zero when the fuzzer finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMEROVIL_GUI=OFF -DMEROVIL_TESTS=OFF -DMEROVIL_BENCH=OFF -DMEROVIL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target merovil_fuzz_load

# New inputs go to a working corpus in the build folder; the seeds stay as they are.
mkdir -p build-fuzz/corpus build-fuzz/artifacts
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/merovil_fuzz_load -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ build-fuzz/corpus fuzz/corpus
