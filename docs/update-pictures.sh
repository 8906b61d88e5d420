#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the README's pictures from the screenshots that the end-to-end test saves
# (suite_on_a_desktop_test writes them into <build>/screenshots).
# Usage: docs/update-pictures.sh [build folder]   (default: build/default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
shots=${1:-$here/../build/default}/screenshots
for picture in host-on sorpeli sound-device transmitter; do
  cp "$shots/$picture.png" "$here/$picture.png"
done
# The tray and its menu, from the top right-hand corner of the screen.
convert "$shots/tray-menu.png" -gravity NorthEast -crop 300x240+0+0 +repage "$here/tray-menu.png"
# The calculators side by side.
montage "$shots/swr.png" "$shots/pomarit.png" "$shots/mivune.png" -tile 3x1 -geometry +8+8 \
  -background '#d8d8d8' "$here/calculators.png"
