#!/bin/sh
# Whole-process timings of `tabbyrows --bot --fast`: wall and CPU time, peak
# resident memory, and how many times faster than real time the rounds ran.
#   bench/bot_timing.sh [PROGRAM] [ROUNDS] [SEEDS...]
set -eu
program=${1:-build/release/tabbyrows}
rounds=${2:-5}
# A failed shift ends a POSIX shell outright, so shift only what is there.
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
seeds=${*:-1 2 3}
out=$(mktemp)
times=$(mktemp)
# Every run starts from a new player in a folder of its own: a profile, saved
# round or journal left by an earlier run (or by another program) would change
# what is played and what it costs.
data=$(mktemp -d)
trap 'rm -rf "$out" "$times" "$data"' EXIT
printf '%-6s %-7s %9s %9s %10s %11s %9s\n' seed rounds wall_s user_s peak_KiB game_s x_realtime
for seed in $seeds; do
    rm -rf "$data/$seed"
    /usr/bin/time -f '%e %U %M' -o "$times" "$program" --bot --fast --rounds "$rounds" --seed "$seed" \
        --data-dir "$data/$seed" >"$out" 2>/dev/null
    read -r wall user peak <"$times"
    # The summary line ends with the rounds' game time: ..."seconds":1702.08}
    game=$(tail -n 1 "$out" | sed 's/.*"seconds":\([0-9.]*\).*/\1/')
    speed=$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0 ? g / w : 0) }')
    printf '%-6s %-7s %9s %9s %10s %11s %9s\n' "$seed" "$rounds" "$wall" "$user" "$peak" "$game" "$speed"
done
