#!/bin/sh
# Speaks the 52 card names of one language and levels them for the voice library:
#
#   make_voice.sh <espeak-ng> <sox> <names file> <output folder>
#
# The names file holds a line "voice <espeak-ng voice>" and one line "<stem> <spoken text>" per card
# ("Pi5A ace of spades"); lines starting with '#' are comments. Every card becomes
# <output folder>/<stem>.wav, 22.05 kHz 16-bit mono, the synthesiser's own rate: the silence espeak-ng
# leaves around the words is trimmed, the ends get a fade just long enough to avoid a click (a
# longer one would swallow a final consonant), and the peak is brought to -3 dBFS so that all
# cards and all languages sound equally loud.
#
# The files are made beside the output folder and moved into place at the end, so a failed run
# never leaves a half set behind that the build would take as done.
set -eu

if [ $# -ne 4 ]; then
  echo "usage: make_voice.sh <espeak-ng> <sox> <names file> <output folder>" >&2
  exit 2
fi
espeak=$1
sox=$2
names=$3
out=$4
work="$out.work"
cards=52

rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

voice=$(sed -n 's/^voice  *//p' "$names")
if [ -z "$voice" ]; then
  echo "$names: no voice line" >&2
  exit 1
fi

# -R: the same input always gives the same bytes; -D: no dither, so the padding stays exact silence.
# The fades go in before the gain, which goes in before the high-pass (a high-pass after a
# normalised peak would push it over full scale).
level="silence 1 0.01 0.3% reverse silence 1 0.01 0.3% fade q 0.01 reverse fade q 0.005
       rate 22050 gain -n -3 highpass 60 pad 0.02 0.05"

grep -v -e '^#' -e '^voice ' -e '^[[:space:]]*$' "$names" | while read -r stem text; do
  case "$stem" in
    Ch?? | Bu?? | Kr?? | Pi??) rank=${stem#??} ;;
    *) rank= ;;
  esac
  case "$rank" in
    0[2-9] | 10 | 2J | 3Q | 4K | 5A) ;;
    *)
      echo "$names: '$stem' is not a card name" >&2
      exit 1
      ;;
  esac
  if [ -z "$text" ] || [ -e "$work/$stem.wav" ]; then
    echo "$names: card $stem is empty or named twice" >&2
    exit 1
  fi
  "$espeak" -v "$voice" -w "$work/$stem.spoken.wav" "$text"
  # shellcheck disable=SC2086  # the effect chain is split into words on purpose
  "$sox" -R -D -V1 "$work/$stem.spoken.wav" -b 16 -e signed-integer -r 22050 -c 1 "$work/$stem.wav" $level
  rm -f "$work/$stem.spoken.wav"
done

made=$(find "$work" -name '*.wav' | wc -l)
if [ "$made" -ne "$cards" ]; then
  echo "$names: $made cards spoken, $cards expected" >&2
  exit 1
fi
rm -rf "$out"
mv "$work" "$out"
