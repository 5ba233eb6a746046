#!/usr/bin/env bash
# How long the game takes to end after its window is closed, on a virtual
# display (package xvfb) with SDL's software renderer.
#   bench/close_timing.sh [PROGRAM] [RUNS] [DATA]
# SDL turns SIGTERM into the same quit event as the window's close button, so
# the close is sent as `kill -TERM`; the time is from the signal until the
# process has exited, a few seconds after the start. Each run starts from a
# copy of the data folder DATA (a new player's tutorial when it is not given).
set -eu
program=${1:-build/release/tabbyrows}
runs=${2:-5}
from=${3:-}
. "$(dirname "$0")/window_run.sh"
# Shell built-ins only between the signal and the exit: a forked `date`
# would take longer than the close on a busy machine.
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    start_game "$data/$i"
    sleep 3
    start=$EPOCHREALTIME
    kill -TERM "$game"
    wait "$game" || true
    end=$EPOCHREALTIME
    game=
    echo "run $i: close to exit $(((${end/./} - ${start/./}) / 1000)) ms"
done
