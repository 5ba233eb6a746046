#!/bin/sh
# CPU time the game spends with its window open and no one playing, drawn by
# SDL's software renderer on a virtual display (package xvfb).
#   bench/idle_cpu.sh [PROGRAM] [SECONDS] [SEED]
# Waits a few seconds for the round to settle, then reads the process's CPU
# time (user + system, from /proc) over SECONDS of idling. A SEED gives the
# same board every time; a board with a gem keeps its glitter moving, and so
# keeps drawing.
set -eu
program=${1:-build/release/tabbyrows}
seconds=${2:-20}
seed=${3:+--seed $3}
settle=5
display=:$((90 + $$ % 100))
data=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$game" "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$program" --data-dir "$data" $seed >/dev/null 2>&1 &
game=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
sleep "$settle"
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle %d s: cpu %.2f s, %.1f%% of a core\n", s, t / hz, 100 * t / hz / s }'
