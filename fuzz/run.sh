#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each for a bounded time (default 60 s each).
# Usage: fuzz/run.sh [seconds]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=$here/build/fuzz
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVRIX_FUZZ=ON -DBUILD_TESTING=OFF -DTAVRIX_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target SettingsFuzz NumberFuzz StyleTextFuzz
for target in SettingsFuzz NumberFuzz StyleTextFuzz; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  echo "== $target, $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=5 "$corpus" 2>&1 | tail -n 3
done
