#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a build, as `cpack -G DEB` does, and checks it with lintian:
# no error and no warning. Also checks that the packaged changelog's newest entry is the
# package's version. Fails, saying so, where lintian is not installed (scripts/setup.sh installs it).
# Usage: deb-lintian.sh <cpack> <build folder>
set -euo pipefail
cpack=$1
build=$2

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package cannot be checked (apt-get install lintian)"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Into a folder of its own, so that neither the build folder nor a package made there is touched.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one package, found: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "Package: $(basename "$deb")"

status=0

version=$(dpkg-deb -f "$deb" Version)
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
changelog="$work/root/usr/share/doc/tavrix/changelog.gz"
if [ -f "$changelog" ]; then
  newest=$(zcat "$changelog" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')
  if [ "$newest" != "$version" ]; then
    echo "the changelog's newest entry is $newest, the package is $version: add an entry"
    status=1
  fi
fi

# Lintian answers 1 for errors (judged below, with the warnings) and 2 when it could not check.
rc=0
report=$(lintian --info "$deb" 2>"$work/lintian.err") || rc=$?
echo "$report"
if [ "$rc" -gt 1 ]; then
  cat "$work/lintian.err"
  echo "lintian could not check the package"
  exit 1
fi
if grep -q '^[EW]: ' <<<"$report"; then
  echo "lintian reports errors or warnings"
  status=1
fi
exit "$status"
