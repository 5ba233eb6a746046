# Sourced by the window benchmarks: a virtual display of its own (package
# xvfb) and a scratch data directory, both gone when the script ends, and
# `start_game DIR [ARGS...]`, which starts $program in a window drawn by SDL's
# software renderer and sets $game to its process id. DIR starts as a copy of
# the data folder $from when that is set (bench/make_data.sh makes a player at
# the home board and one mid-round), else empty: a new player's tutorial.
display=:$((90 + $$ % 100))
data=$(mktemp -d)
game=
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1

start_game() {
    dir=$1
    shift
    mkdir -p "$dir"
    if [ -n "${from:-}" ]; then
        cp -R "$from/." "$dir"
    fi
    DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        "$program" --data-dir "$dir" "$@" >/dev/null 2>&1 &
    game=$!
}
