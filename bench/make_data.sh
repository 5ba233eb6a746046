#!/bin/sh
# Data folders for the window benchmarks to start from, made by the bot:
#   bench/make_data.sh DIR [PROGRAM] [SEED]
# DIR/home: a player who has played a whole round; the game opens on the home
# board. DIR/round: the same player's round stopped halfway (the bot's moves
# replayed up to there) and saved as it stood; the game opens in it, mid-round.
set -eu
dir=$1
program=${2:-build/release/tabbyrows}
seed=${3:-1}
mkdir -p "$dir"
rm -rf "$dir/home" "$dir/round"
"$program" --bot --fast --rounds 1 --seed "$seed" --scene Menu --data-dir "$dir/home" \
    --record "$dir/bot.json" >/dev/null 2>&1
# The recording holds one event a line; keep those up to the first release
# past the middle, and 10 s more for that turn to settle and be saved.
half=$(($(wc -l <"$dir/bot.json") / 2))
awk -v half="$half" '
    NR == 1 { header = $0; next }
    NR >= half && /"type":"up"/ {
        sub(/,$/, "")
        events = events $0 "\n"
        frame = $0
        sub(/.*"frame":/, "", frame)
        sub(/,.*/, "", frame)
        sub(/"frames":[0-9]+/, "\"frames\":" (frame + 600), header)
        printf "%s\n%s]}\n", header, events
        exit
    }
    { events = events $0 "\n" }
' "$dir/bot.json" >"$dir/half.json"
"$program" --replay "$dir/half.json" --fast --data-dir "$dir/round" >/dev/null 2>&1
rm -f "$dir/bot.json" "$dir/half.json"
