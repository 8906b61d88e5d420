#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the host's letter sounds from scratch: wav_v/<char>V.wav (spoken letter or digit name)
# and wav_c/<char>C.wav (the character in Morse) for A-Z and 0-9.
# Needs espeak-ng and sox. Output: RIFF WAVE, PCM 16-bit, mono, 22050 Hz.
# Usage: host/sounds/make-sounds.sh   (writes next to this script, whatever the working directory)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rate=22050

# Voice: a clear American English voice at a moderate pace.
voice=en-us
words_per_minute=150
voice_peak_db=-1       # peak level after normalising
voice_pause=0.100      # silence after each letter so that letters played back to back stay apart

# CW: 20 WPM, so one dot is 60 ms = 1323 samples at 22050 Hz; lengths are whole samples so the
# timing is exact. The tone stays below the voice's peak because a steady sine sounds much louder.
tone_hz=700
tone_gain=0.5          # about -6 dBFS peak
ramp=0.005             # raised-cosine rise and fall, keeps the keying free of clicks
dot=1323

chars=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9)

# International Morse code.
declare -A morse=(
  [A]=.-    [B]=-...  [C]=-.-.  [D]=-..   [E]=.     [F]=..-.  [G]=--.   [H]=....  [I]=..
  [J]=.---  [K]=-.-   [L]=.-..  [M]=--    [N]=-.    [O]=---   [P]=.--.  [Q]=--.-  [R]=.-.
  [S]=...   [T]=-     [U]=..-   [V]=...-  [W]=.--   [X]=-..-  [Y]=-.--  [Z]=--..
  [0]=----- [1]=.---- [2]=..--- [3]=...-- [4]=....- [5]=..... [6]=-.... [7]=--... [8]=---.. [9]=----.
)

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make-sounds.sh: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -D: no dither, so every run writes the same bytes. The generated tones and gaps are made at the
# output rate (the rate goes before -n) so that their sample counts stay exact.
out_fmt=(-D -r "$rate" -b 16 -c 1 -e signed-integer)

rm -rf "$here/wav_v" "$here/wav_c"
mkdir -p "$here/wav_v" "$here/wav_c"

# Voice. espeak-ng reads a lone letter as its name ("Q" -> "kyoo") and a digit as its number word.
for c in "${chars[@]}"; do
  espeak-ng -v "$voice" -s "$words_per_minute" -w "$work/raw.wav" "$c"
  # Trim the silence at both ends, then (now that the length is known) soften the cut edges,
  # normalise and add the short pause.
  sox -D "$work/raw.wav" "$work/trimmed.wav" \
    silence 1 0.002 -50d reverse silence 1 0.002 -50d reverse
  sox -D "$work/trimmed.wav" "${out_fmt[@]}" "$here/wav_v/${c}V.wav" \
    fade h 0.003 -0 0.010 \
    norm "$voice_peak_db" \
    pad 0 "$voice_pause"
done

# CW building blocks: dot and dash tones, the gap between elements (one dot) and the gap that
# ends every character (three dots), so that characters played back to back form correct Morse.
tone() { # tone <samples> <file>
  sox -D -r "$rate" -c 1 -n "${out_fmt[@]}" "$2" synth "$1s" sine "$tone_hz" vol "$tone_gain" fade h "$ramp" "$1s" "$ramp"
}
quiet() { # quiet <samples> <file>
  sox -D -r "$rate" -c 1 -n "${out_fmt[@]}" "$2" trim 0 "$1s"
}
tone  "$dot"         "$work/dot.wav"
tone  "$((3 * dot))" "$work/dash.wav"
quiet "$dot"         "$work/element-gap.wav"
quiet "$((3 * dot))" "$work/char-gap.wav"

for c in "${chars[@]}"; do
  code=${morse[$c]}
  parts=()
  for ((i = 0; i < ${#code}; i++)); do
    ((i > 0)) && parts+=("$work/element-gap.wav")
    if [[ ${code:i:1} == . ]]; then parts+=("$work/dot.wav"); else parts+=("$work/dash.wav"); fi
  done
  parts+=("$work/char-gap.wav")
  sox -D "${parts[@]}" "${out_fmt[@]}" "$here/wav_c/${c}C.wav"
done

echo "made ${#chars[@]} voice and ${#chars[@]} CW sounds in $here"
