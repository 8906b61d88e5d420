#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of each program until its window is on the screen, and its resident memory when
# idle, each against a bare Qt Widgets program showing one empty window. Runs on an X server of
# its own; the tools start with a host running, as they do for an operator.
# A second yardstick shows one line of text as well: every program that shows text reads the
# system's font configuration and opens a font file, which the empty window never does.
# Usage: bench/tool-startup.sh [build folder] [programs folder]
#   build folder: where bench/bare_window, bench/bare_text_window and bench/wait_for_window are
#   (default build/default)
#   programs folder: the six programs (default: the build's bin; an installed lib/tavrix works)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build/default}" && pwd)
bin=$(cd "${2:-$build/bin}" && pwd)
bare=$build/bench/bare_window
bare_text=$build/bench/bare_text_window
wait_for=$build/bench/wait_for_window

work=$(mktemp -d)
host=
trap 'kill $host $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
printf '[Settings]\nCallSign=N0CALL\n' > "$work/tavrix.ini"
# The programs side by side in the work folder, as the host expects to find them.
for program in tavrix quellor sorpeli mivune swr pomarit; do ln -s "$bin/$program" "$work/$program"; done
cd "$work"

# Starts a program, waits until its window is mapped, and ends it.
cat > "$work/start-and-wait" <<EOS
#!/usr/bin/env bash
"\$1" >/dev/null 2>&1 &
pid=\$!
if ! "$wait_for" "\$2"; then
  echo "no window \"\$2\" within 30 s; the windows there:" >&2
  xwininfo -root -tree | grep '"' >&2
  kill "\$pid"
  exit 1
fi
kill "\$pid"
wait "\$pid" 2>/dev/null || true
EOS
chmod +x "$work/start-and-wait"

# Each program with the title its window shows here.
programs=("$bare:Bare Window" "$bare_text:Bare Text Window" "$work/tavrix:ID is Off" "$work/swr:SWR Calculator"
          "$work/pomarit:Radio Horizon Calculator" "$work/mivune:Harmonics Calculator"
          "$work/sorpeli:Sorpeli for N0CALL" "$work/quellor:Ohm's Law Calculator")
hyperfine_args=()
for program in "${programs[@]}"; do
  path=${program%%:*}
  title=${program#*:}
  # The host is measured on its own; once it runs, a second one would be refused.
  [ "$(basename "$path")" = tavrix ] && continue
  # Before each run, untimed: the last run's window is gone from the X server.
  hyperfine_args+=(-n "$(basename "$path")" -p "$wait_for --gone \"$title\""
                   "$work/start-and-wait $path \"$title\"")
done

hyperfine --warmup 3 --runs 20 --export-markdown "$work/host.md" \
  -n bare -p "$wait_for --gone 'Bare Window'" "$work/start-and-wait $bare 'Bare Window'" \
  -n bare_text -p "$wait_for --gone 'Bare Text Window'" "$work/start-and-wait $bare_text 'Bare Text Window'" \
  -n tavrix -p "$wait_for --gone 'ID is Off'" "$work/start-and-wait $work/tavrix 'ID is Off'"
cat "$work/host.md"

./tavrix >/dev/null 2>&1 &
host=$!
"$wait_for" 'ID is Off'
hyperfine --warmup 3 --runs 20 --export-markdown "$work/startup.md" "${hyperfine_args[@]}"
cat "$work/startup.md"

echo
echo "Resident memory when idle (kB):"
printf '  %-12s %s\n' tavrix "$(awk '/VmRSS/ {print $2}' "/proc/$host/status")"
for program in "${programs[@]}"; do
  path=${program%%:*}
  title=${program#*:}
  [ "$(basename "$path")" = tavrix ] && continue
  "$path" >/dev/null 2>&1 &
  pid=$!
  "$wait_for" "$title"
  sleep 1
  printf '  %-12s %s\n' "$(basename "$path")" "$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
