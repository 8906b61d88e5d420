#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the host's spoken letter sounds wav_v/<char>V.wav for A-Z and 0-9: letters as the
# ITU phonetic words (Alfa, Bravo, ...), digits as their names, the way operators identify; and
# the words of the designators, wav_v/<Word>V.wav: "stroke" for the "/", and the suffixes said as
# words (/P portable, /M mobile, /MM maritime mobile, /AM aeronautical mobile).
# Needs flite and sox (apt-get install flite sox). Output: RIFF WAVE, PCM 16-bit, mono, 22050 Hz.
# Usage: host/sounds/make-voice.sh [output folder]   (default: wav_v next to this script)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/wav_v}

# flite's slt voice (US English, female): with rms and awb far clearer than espeak-ng,
# and of those three the one with the most neutral accent and the most even delivery (awb is
# Scottish; kal, the fourth, is a low-rate voice that sounds muffled).
voice=slt
stretch=1.1            # a little slower than flite's default pace, so each word is unhurried
rate=22050
peak_db=-1             # peak level after normalising
pause=0.120            # silence after each word, so that words played back to back stay apart
trim_db=-50            # silence threshold: low enough to keep a faint onset or release (the f
                       # of four, the k of Mike), still above the synthesiser's hiss
gap_db=-40             # a stop's closure: quieter than this for at least gap_len seconds
gap_len=0.030

chars=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9)

# What flite is given to say, spelt so that its English dictionary reads each word the way
# operators say it: "Juliett" would lose its last syllable, "Lima" would be LYE-ma, "Kilo"
# KILL-o, and "Foxtrot" would swallow its second o.
declare -A say=(
  [A]=Alfa   [B]=Bravo   [C]=Charlie [D]=Delta   [E]=Echo     [F]=Foxtrott [G]=Golf
  [H]=Hotel  [I]=India   [J]=Juliet  [K]=Keelow  [L]=Leema    [M]=Mike     [N]=November
  [O]=Oscar  [P]=Papa    [Q]=Quebec  [R]=Romeo   [S]=Sierra   [T]=Tango    [U]=Uniform
  [V]=Victor [W]=Whiskey [X]="X ray" [Y]=Yankee  [Z]=Zulu
  [0]=zero   [1]=one     [2]=two     [3]=three   [4]=four     [5]=five     [6]=six
  [7]=seven  [8]=eight   [9]=nine
)

# The designators' words: the file's name, and what flite is given to say.
declare -A word_say=(
  [Stroke]=stroke [Portable]=portable [Mobile]=mobile [MaritimeMobile]="maritime mobile"
  [AeronauticalMobile]="aeronautical mobile"
)
# Words said slower than the rest. At the usual pace "stroke" is so short that in a little noise it
# is heard as "sierra"; at 1.3, with its k lifted as Mike's is (below), it is heard as "stroke"
# every time. Either alone was not enough; at 1.5 it drawls into "zero".
declare -A slower=([Stroke]=1.3)
for w in Stroke Portable Mobile MaritimeMobile AeronauticalMobile; do
  chars+=("$w")
  say[$w]=${word_say[$w]}
done

# Words whose final stop slt releases too faintly, with the gain in dB given to that release. slt
# ends "Mike" with a k burst some 27 dB below the vowel: in a little noise it is gone, and what is
# left, a nasal and "eye", is heard as "nine". Lifted by 12 dB it stands some 15 dB below the
# vowel, about where a speaker's own k would, and "Mike" stays "Mike" in noise. Respelling
# ("Myke", "Mikk", "Mike.") and a slower pace were tried and did not make the k any stronger.
declare -A lift_release=([M]=12 [Stroke]=12)

for tool in flite sox; do
  command -v "$tool" >/dev/null || { echo "make-voice.sh: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$out"
rm -f "$out"/?V.wav
for w in "${!word_say[@]}"; do rm -f "$out/${w}V.wav"; done

for c in "${chars[@]}"; do
  flite -voice "$voice" --setf duration_stretch="${slower[$c]:-$stretch}" -t "${say[$c]}" -o "$work/raw.wav"
  # Take out the synthesiser's rumble below the voice and normalise, so that the silence threshold
  # means the same for every word; then cut the silence at both ends, soften the cut edges,
  # resample, normalise the peak again and add the pause. -D: no dither, so every run writes
  # the same bytes.
  sox -D "$work/raw.wav" -e floating-point -b 32 "$work/trimmed.wav" \
    highpass 60 \
    norm -1 \
    silence 1 0.002 "$trim_db"d reverse silence 1 0.002 "$trim_db"d reverse
  if [[ -n ${lift_release[$c]:-} ]]; then
    # The release is what follows the stop's closure, the last gap in the word: cut the word into
    # its sounding pieces, take the length of the last one, and raise the trimmed word from there.
    rm -f "$work"/piece*.wav
    sox -D "$work/trimmed.wav" "$work/piece.wav" \
      silence 1 0.002 "$trim_db"d 1 "$gap_len" "$gap_db"d : newfile : restart 2>/dev/null
    pieces=("$work"/piece*.wav)
    if (( ${#pieces[@]} < 2 )); then
      echo "make-voice.sh: no closure found before the release of ${say[$c]}" >&2; exit 1
    fi
    release=$(soxi -s "${pieces[-1]}")
    start=$(( $(soxi -s "$work/trimmed.wav") - release ))
    sox -D "$work/trimmed.wav" "$work/head.wav" trim 0 "${start}s"
    sox -D "$work/trimmed.wav" "$work/release.wav" trim "${start}s" vol "${lift_release[$c]}"dB
    sox -D "$work/head.wav" "$work/release.wav" "$work/trimmed.wav"
  fi
  sox -D "$work/trimmed.wav" -r "$rate" -b 16 -c 1 -e signed-integer "$out/${c}V.wav" \
    fade h 0.003 -0 0.015 \
    rate -v "$rate" \
    norm "$peak_db" \
    pad 0 "$pause"
done

echo "made ${#chars[@]} voice sounds in $out"
