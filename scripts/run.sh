#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the host, Tavrix.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" default run
bin="$here/build/default/bin"
# Host and tools share the settings file in the host's folder when they start there.
cd "$bin"
# Under Wayland the suite runs through XWayland: it finds its windows with X11.
exec env QT_QPA_PLATFORM=xcb ./tavrix
