#!/usr/bin/env bash
# tavrinmc-cli against xargs -P running the same ffmpeg argument lists: 12 clips of 30 s,
# two at a time, converted to MKV with its preselection (H.264 CRF 23, AAC). Prints both
# wall times and their ratio; what the terminal program adds to a batch is the difference.
#   bench/cli_batch.sh [path/to/tavrinmc-cli] [rounds]
set -euo pipefail

cli=$(realpath "${1:-build/src/tavrinmc-cli}")
rounds=${2:-1}
clips=12
seconds=30
jobs=2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/clips"
for i in $(seq -w 1 $clips); do
    ffmpeg -loglevel error -f lavfi -i "testsrc2=size=640x360:rate=25:duration=$seconds" \
        -f lavfi -i "sine=frequency=440:duration=$seconds" -c:v mpeg4 -q:v 3 -c:a mp2 \
        "$work/clips/clip $i.mov"
done

choices=(--no-config -f MKV)
now() { date +%s.%N; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a + b }'; }

run_cli() {
    rm -rf "$work/out" && mkdir "$work/out"
    local start; start=$(now)
    "$cli" "${choices[@]}" -j $jobs -o "$work/out" -- "$work"/clips/*.mov > /dev/null
    awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.6f", a - b }'
}

run_xargs() {
    rm -rf "$work/out" && mkdir "$work/out"
    # The lines the terminal program would run, each read back by a shell.
    "$cli" "${choices[@]}" --dry-run -o "$work/out" -- "$work"/clips/*.mov > "$work/commands"
    local start; start=$(now)
    xargs -d '\n' -P $jobs -n 1 sh -c 'eval "$0" > /dev/null 2>&1' < "$work/commands"
    awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.6f", a - b }'
}

total_cli=0
total_xargs=0
for round in $(seq 1 "$rounds"); do
    x=$(run_xargs)
    c=$(run_cli)
    printf 'round %d: xargs -P %d %.2f s, tavrinmc-cli -j %d %.2f s\n' "$round" $jobs "$x" $jobs "$c"
    total_xargs=$(sum "$total_xargs" "$x")
    total_cli=$(sum "$total_cli" "$c")
done
awk -v c="$total_cli" -v x="$total_xargs" 'BEGIN { printf "wall time ratio tavrinmc-cli / xargs: %.3f\n", c / x }'
