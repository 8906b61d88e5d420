#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No program of the suite carries a library search path: an empty entry in one would make the
# loader look for libraries in whatever folder the program was started from.
# Usage: no-library-path.sh <program>...
set -euo pipefail
status=0
for program in "$@"; do
  paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
  if [ -n "$paths" ]; then
    echo "$program has a library search path: $paths"
    status=1
  fi
done
exit "$status"
