#!/bin/sh
# CPU time the game spends with its window open and no one playing, drawn by
# SDL's software renderer on a virtual display (package xvfb).
#   bench/idle_cpu.sh [PROGRAM] [SECONDS] [DATA] [SEED]
# Starts from a copy of the data folder DATA (a new player when it is empty or
# not given), waits a few seconds for the screen to settle, then reads the
# process's CPU time (user + system, from /proc) over SECONDS of idling. A SEED
# gives a new player the same board every time; a board with a gem keeps its
# glitter moving.
set -eu
program=${1:-build/release/tabbyrows}
seconds=${2:-20}
from=${3:-}
settle=5
. "$(dirname "$0")/window_run.sh"
start_game "$data" ${4:+--seed "$4"}
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
sleep "$settle"
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle %d s: cpu %.2f s, %.1f%% of a core\n", s, t / hz, 100 * t / hz / s }'
