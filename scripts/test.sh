#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: first the ordinary build, then the
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

status=0
for preset in default asan; do
  echo "== Building and testing: $preset"
  scripts/setup.sh "$preset" test
  ctest --preset "$preset" -j2 || status=1
done
exit "$status"
