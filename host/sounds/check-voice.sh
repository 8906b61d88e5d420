#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Listens to the host's spoken letter sounds with a speech recogniser that knows nothing of how
# they were made (pocketsphinx, its US English acoustic model) and may choose only among the 26
# ITU phonetic words, the ten digit names and the designators' words, and checks that each
# <char>V.wav and <Word>V.wav is heard as its own word. Every file is heard twice, as over a quiet and over a noisy channel, because that is how an
# operator hears it: a word whose last sound is too faint passes the first and fails the second.
# Prints what was heard; exits 0 when every file was heard right, 1 when any was not, and 77 when
# the recogniser is not installed (apt-get install pocketsphinx pocketsphinx-en-us sox).
# Usage: host/sounds/check-voice.sh [folder]   (default: wav_v next to this script)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=${1:-$here/wav_v}

model=/usr/share/pocketsphinx/model/en-us/en-us
for tool in pocketsphinx_batch sox soxi; do
  command -v "$tool" >/dev/null || { echo "check-voice.sh: $tool is not installed" >&2; exit 77; }
done
[[ -f $model/mdef ]] || { echo "check-voice.sh: no acoustic model in $model" >&2; exit 77; }

chars=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9
       Stroke Portable Mobile MaritimeMobile AeronauticalMobile)
words=(alfa bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike november
       oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu
       zero one two three four five six seven eight nine
       stroke portable mobile "maritime mobile" "aeronautical mobile")

# White noise mixed in, as a gain on sox's full-scale white noise (RMS about -8 dBFS): -40 dB puts
# the noise near -48 dBFS, some 36 dB under the words (their RMS is about -12 dBFS); -30 dB near
# -38 dBFS, some 26 dB under. Which word a recogniser hears in noise depends on the noise itself,
# so the noisy channel is heard six times, each with a different piece of noise, and a word must be
# heard right every time. The quiet channel matters as well: in digital silence pocketsphinx hears
# "two" as "zero", which no listener ever hears. Noise much louder than -30 dB starts to defeat the
# recogniser on sound words (Foxtrot at -27 dB).
channels=(quiet noisy1 noisy2 noisy3 noisy4 noisy5 noisy6)
declare -A noise_db=([quiet]=-40 [noisy1]=-30 [noisy2]=-30 [noisy3]=-30 [noisy4]=-30 [noisy5]=-30
                     [noisy6]=-30)
declare -A noise_at=([quiet]=0 [noisy1]=0 [noisy2]=2 [noisy3]=4 [noisy4]=6 [noisy5]=8
                     [noisy6]=10)   # seconds into the noise
lead=0.2                # silence around each word, so the recogniser hears the word start and end

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The recogniser's pronunciations: its own dictionary's, plus the ITU ones where they differ
# (KEE-loh, keh-BECK, LEE-mah, JEW-lee-ett).
cat >"$work/words.dict" <<'EOF'
alfa AE L F AH
bravo B R AA V OW
charlie CH AA R L IY
delta D EH L T AH
echo EH K OW
foxtrot F AA K S T R AA T
golf G AA L F
golf(2) G AO L F
hotel HH OW T EH L
india IH N D IY AH
juliett JH UW L IY EH T
kilo K IY L OW
kilo(2) K IH L OW
lima L IY M AH
lima(2) L AY M AH
mike M AY K
november N OW V EH M B ER
oscar AO S K ER
papa P AA P AH
papa(2) P AH P AA
quebec K EH B EH K
quebec(2) K W AH B EH K
romeo R OW M IY OW
sierra S IY EH R AH
tango T AE NG G OW
uniform Y UW N AH F AO R M
uniform(2) Y UW N IH F AO R M
victor V IH K T ER
whiskey W IH S K IY
whiskey(2) HH W IH S K IY
xray EH K S R EY
yankee Y AE NG K IY
zulu Z UW L UW
zero Z IH R OW
zero(2) Z IY R OW
one W AH N
one(2) HH W AH N
two T UW
three TH R IY
four F AO R
five F AY V
six S IH K S
seven S EH V AH N
eight EY T
nine N AY N
stroke S T R OW K
portable P AO R T AH B AH L
mobile M OW B AH L
mobile(2) M OW B IY L
maritime M EH R AH T AY M
aeronautical EH R AH N AO T IH K AH L
EOF
{
  echo '#JSGF V1.0;'
  echo 'grammar callsign;'
  printf 'public <word> = %s;\n' "$(IFS='|'; echo "${words[*]}" | sed 's/|/ | /g')"
} >"$work/words.gram"

declare -A expect
files=()
for i in "${!chars[@]}"; do
  f=$dir/${chars[$i]}V.wav
  [[ -f $f ]] || { echo "check-voice.sh: $f is missing" >&2; exit 1; }
  expect[${chars[$i]}V]=${words[$i]}
  files+=("$f")
done

# One stretch of noise, the same every run (-R), from which each channel takes its own piece.
sox -R -n -r 16000 -b 16 -c 1 -e signed-integer "$work/noise.wav" synth 30 whitenoise

declare -A heard score
for ch in "${channels[@]}"; do
  mkdir -p "$work/$ch"
  : >"$work/$ch.ctl"
  for f in "${files[@]}"; do
    id=$(basename "$f" .wav)
    sox "$f" -r 16000 -b 16 -c 1 -e signed-integer "$work/speech.wav" pad "$lead" "$lead"
    sox "$work/noise.wav" "$work/channel.wav" \
      trim "${noise_at[$ch]}" "$(soxi -s "$work/speech.wav")s" vol "${noise_db[$ch]}"dB
    sox -m -v 1 "$work/speech.wav" -v 1 "$work/channel.wav" "$work/$ch/$id.wav"
    echo "$id" >>"$work/$ch.ctl"
  done
  # Whole files, no voice activity detection; no spectral noise removal, which mistakes the
  # silence around a word for the noise floor.
  pocketsphinx_batch -hmm "$model" -dict "$work/words.dict" -jsgf "$work/words.gram" \
    -adcin yes -adchdr 44 -cepdir "$work/$ch" -cepext .wav -ctl "$work/$ch.ctl" \
    -remove_noise no -hyp "$work/$ch.hyp" -logfn "$work/$ch.log"
  # Lines: <words> (<file> <path score>)
  while read -r line; do
    sc=${line##* }
    rest=${line% *}
    id=${rest##*(}
    heard[$ch/$id]=${rest% (*}
    score[$ch/$id]=${sc%)}
  done <"$work/$ch.hyp"
done

fail=0
printf '%-7s %-9s %-18s %s\n' file expected 'quiet (score)' 'noisy, six times'
for f in "${files[@]}"; do
  id=$(basename "$f" .wav)
  ok=1
  for ch in "${channels[@]}"; do
    [[ ${heard[$ch/$id]:-} == "${expect[$id]}" ]] || ok=
  done
  noisy=()
  for ch in "${channels[@]:1}"; do noisy+=("${heard[$ch/$id]:--}"); done
  mark=
  [[ -n $ok ]] || mark="  WRONG"
  printf '%-7s %-9s %-18s %s%s\n' "$id.wav" "${expect[$id]}" \
    "${heard[quiet/$id]:--} (${score[quiet/$id]:-})" "${noisy[*]}" "$mark"
  [[ -n $ok ]] || fail=1
done
if (( fail )); then
  echo "check-voice.sh: some words were not heard as their own" >&2
  exit 1
fi
echo "all ${#files[@]} words heard right"
