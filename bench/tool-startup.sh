#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of each program until its window is on the screen, and its resident memory when
# idle, each against a bare Qt Widgets program showing one empty window. Runs on an X server of
# its own; the tools start with a host running, as they do for an operator.
# A second yardstick shows one line of text as well: every program that shows text reads the
# system's font configuration and opens a font file, which the empty window never does.
# Usage: [RUNS=20] bench/tool-startup.sh [build folder] [programs folder]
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

# Starts a program, waits until its window is mapped, prints the microseconds that took, and
# ends it: what a program does as it closes (the tools and the host store their settings) is not
# the operator's wait.
cat > "$work/start-and-wait" <<EOS
#!/usr/bin/env bash
start=\$(date +%s%N)
"\$1" >/dev/null 2>&1 &
pid=\$!
if ! "$wait_for" "\$2"; then
  echo "no window \"\$2\" within 30 s; the windows there:" >&2
  xwininfo -root -tree | grep '"' >&2
  kill "\$pid"
  exit 1
fi
end=\$(date +%s%N)
echo \$(((end - start) / 1000))
kill "\$pid"
wait "\$pid" 2>/dev/null || true
EOS
chmod +x "$work/start-and-wait"

# Each program with the title its window shows here.
programs=("$bare:Bare Window" "$bare_text:Bare Text Window" "$work/tavrix:ID is Off" "$work/swr:SWR Calculator"
          "$work/pomarit:Radio Horizon Calculator" "$work/mivune:Harmonics Calculator"
          "$work/sorpeli:Sorpeli for N0CALL" "$work/quellor:Ohm's Law Calculator")
runs=${RUNS:-20}

# Rounds in which each program starts once, each round in another order, so that a machine that
# slows down or speeds up during the run weighs on all of them alike. Prints each program's
# median in milliseconds and its ratio to the text yardstick's median.
alternate() {
  local names=() paths=() titles=()
  for program in "$@"; do
    paths+=("${program%%:*}")
    titles+=("${program#*:}")
    names+=("$(basename "${program%%:*}")")
    : >"$work/times-$(basename "${program%%:*}")"
  done
  local count=${#paths[@]}
  for ((round = 0; round < runs + 3; round++)); do
    for ((k = 0; k < count; k++)); do
      local i=$(((k + round) % count))
      "$wait_for" --gone "${titles[$i]}"
      local took
      took=$("$work/start-and-wait" "${paths[$i]}" "${titles[$i]}")
      # The first three rounds warm the caches and are not counted.
      if ((round >= 3)); then echo "$took" >>"$work/times-${names[$i]}"; fi
    done
  done
  local yardstick
  yardstick=$(sort -n "$work/times-bare_text_window" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  for name in "${names[@]}"; do
    sort -n "$work/times-$name" | awk -v name="$name" -v y="$yardstick" \
      '{ v[NR] = $1 } END { m = v[int((NR + 1) / 2)]; printf "  %-18s %7.1f ms  %5.2fx the text window\n", name, m / 1000, m / y }'
  done
}

echo "Median time to the mapped window over $runs alternating rounds:"
alternate "$bare:Bare Window" "$bare_text:Bare Text Window" "$work/tavrix:ID is Off"

./tavrix >/dev/null 2>&1 &
host=$!
"$wait_for" 'ID is Off'
echo "The tools, with the host running:"
alternate "${programs[@]:0:2}" "${programs[@]:3}"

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
