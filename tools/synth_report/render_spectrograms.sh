#!/usr/bin/env bash
# render_spectrograms.sh ASSET_DIR OUT_DIR: draws the alpha press and release of every built-in pack
# with sox, seven packs to a picture, for a listening review side by side. Each picture is a stereo
# spectrogram: the upper half holds the presses, the lower half the releases, every pack in a 270 ms
# slot (the press or release, then silence) in the order the title names them.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 ASSET_DIR OUT_DIR" >&2
    exit 2
fi
assets=$1
out=$2
command -v sox >/dev/null || { echo "$0: sox is not installed" >&2; exit 1; }
[[ -d $assets ]] || { echo "$0: no asset folder at $assets" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

packs=()
for folder in "$assets"/*/; do
    [[ -f $folder/alpha_down.wav && -f $folder/alpha_up.wav ]] && packs+=("$(basename "$folder")")
done
[[ ${#packs[@]} -gt 0 ]] || { echo "$0: no pack folders with alpha recordings in $assets" >&2; exit 1; }

slot=0.27
per_picture=7
for ((first = 0; first < ${#packs[@]}; first += per_picture)); do
    group=("${packs[@]:first:per_picture}")
    slots=()
    for pack in "${group[@]}"; do
        for state in down up; do
            sox "$assets/$pack/alpha_$state.wav" "$work/$pack-$state.wav" pad 0 "$slot" trim 0 "$slot"
        done
        sox -M "$work/$pack-down.wav" "$work/$pack-up.wav" "$work/$pack.wav"
        slots+=("$work/$pack.wav")
    done
    picture=$(printf '%s/packs-%02d.png' "$out" $((first / per_picture + 1)))
    sox "${slots[@]}" -n spectrogram -X 800 -y 257 -z 90 -t "${group[*]}" -c "top: press, bottom: release" \
        -o "$picture"
    echo "$picture"
done
