#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of the installed suite, side by side in one run: the build is installed into a
# folder of its own, then each program's start-up and idle memory against a bare Qt program
# (tool-startup.sh on the installed programs), then the installed host's letter gap and timer
# drift on the air (installed_host_bench, about two minutes).
# Usage: bench/installed-suite.sh [build folder]   (default: build/default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build/default}" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
echo "== start-up and memory, installed programs in $prefix/usr/lib/tavrix"
"$here/bench/tool-startup.sh" "$build" "$prefix/usr/lib/tavrix"
echo
echo "== the installed host on the air"
"$build/bench/installed_host_bench" "$prefix/usr"
