#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Tavrix needs on Debian 12, then configures and builds.
# Usage: scripts/setup.sh [preset] [run|test]
#   preset  default or asan (default: "default")
#   run     only what building and running need; the build leaves out the tests and benchmarks
#   test    that, and what the tests and benchmarks need, with the German locale one test uses
#           (the default)
set -euo pipefail

preset=${1:-default}
purpose=${2:-test}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Building and running.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
  libsndfile1-dev libasound2-dev libasound2-plugins
  libjpeg-dev libhamlib-dev
  fonts-liberation fonts-dejavu-core
)
# Testing and benchmarking, on top.
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool trayer openbox imagemagick
  pulseaudio pulseaudio-utils alsa-utils
  locales lintian
  pocketsphinx pocketsphinx-en-us sox
  libhamlib-utils socat
)
# Number texts are checked under a locale with a decimal comma too.
test_locale=de_DE.UTF-8

case "$purpose" in
  run)
    testing=(-DBUILD_TESTING=OFF -DTAVRIX_BENCHMARKS=OFF)
    ;;
  test)
    packages+=("${test_packages[@]}")
    # The same build folder may have been configured without them (scripts/run.sh).
    testing=(-DBUILD_TESTING=ON)
    if [ "$preset" = default ]; then testing+=(-DTAVRIX_BENCHMARKS=ON); fi
    ;;
  *)
    echo "usage: $0 [preset] [run|test]" >&2
    exit 2
    ;;
esac

installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done

locale_missing=false
if [ "$purpose" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  locale_missing=true
fi

if ((${#missing[@]})) || $locale_missing; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo_cmd=(sudo)
    else
      {
        echo "Tavrix needs packages or settings that only root can add, and sudo is not here."
        echo "As root, run:"
        if ((${#missing[@]})); then
          echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
        fi
        if $locale_missing; then
          echo "  sed -i 's/^# *\\($test_locale UTF-8\\)/\\1/' /etc/locale.gen && locale-gen --keep-existing"
        fi
        echo "then run this again."
      } >&2
      exit 1
    fi
  fi
  # Waits for another apt or dpkg instead of failing on its lock.
  apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "${apt[@]}" update
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
  fi
  if $locale_missing; then
    echo "Generating the locale $test_locale"
    if ! grep -qx "$test_locale UTF-8" /etc/locale.gen; then
      if grep -qx "# *$test_locale UTF-8" /etc/locale.gen; then
        "${sudo_cmd[@]}" sed -i "s/^# *\\($test_locale UTF-8\\)\$/\\1/" /etc/locale.gen
      else
        echo "$test_locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
      fi
    fi
    "${sudo_cmd[@]}" locale-gen --keep-existing
  fi
fi

cd "$here"
cmake --preset "$preset" "${testing[@]}"
cmake --build --preset "$preset"
