#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of each tool until its window is on the screen, and its resident memory when
# idle, each against a bare Qt Widgets program showing one empty window. Runs on an X server of
# its own, with the host running so that the tools start as they do for an operator.
# Usage: bench/tool-startup.sh [build folder]   (default: build/default)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build/default}
bin=$build/bin
bare=$build/bench/bare_window
wait_for=$build/bench/wait_for_window

work=$(mktemp -d)
trap 'cat "$work/host.log" 2>/dev/null | grep -v XDG_RUNTIME || true; kill $host $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
printf '[Settings]\nCallSign=N0CALL\n' > "$work/tavrix.ini"
cp "$bin/tavrix" "$work/"
cd "$work"
./tavrix >"$work/host.log" 2>&1 &
host=$!
"$wait_for" 'ID is Off' 

# Starts a program, waits until its window is mapped, and ends it.
cat > "$work/start-and-wait" <<EOS
#!/usr/bin/env bash
"\$1" >/dev/null 2>&1 &
pid=\$!
"$wait_for" "\$2"
kill "\$pid"
wait "\$pid" 2>/dev/null || true
EOS
chmod +x "$work/start-and-wait"

hyperfine --warmup 3 --runs 20 --export-markdown "$work/startup.md" \
  -n bare "$work/start-and-wait $bare 'Bare Window'" \
  -n swr "$work/start-and-wait $bin/swr 'SWR Calculator'" \
  -n pomarit "$work/start-and-wait $bin/pomarit 'Radio Horizon Calculator'" \
  -n mivune "$work/start-and-wait $bin/mivune 'Harmonics Calculator'"
cat "$work/startup.md"

echo
echo "Resident memory when idle (kB):"
for program in "$bare:Bare Window" "$bin/swr:SWR Calculator" "$bin/pomarit:Radio Horizon Calculator" \
               "$bin/mivune:Harmonics Calculator"; do
  path=${program%%:*}
  title=${program#*:}
  "$path" >/dev/null 2>&1 &
  pid=$!
  "$wait_for" "$title"
  sleep 1
  printf '  %-26s %s\n' "$(basename "$path")" "$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
